#include "tube/angle_table.h"

AngleEntry AngleTable[kAngleTableSize];

void buildAngleTable() {}  // TODO
void rotateVector(Point3&, int, int, int) {}
