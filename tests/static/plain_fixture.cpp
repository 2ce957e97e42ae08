// An empty program; linked with a Vista header (6.0) for the version check to refuse.
int main() { return 0; }
