// faldune-sim: runs the animation core headlessly and prints a digest per frame.
int main() { return 0; }  // TODO
