/*
 * Plain float triple for ring centres, circle offsets and rotated points.
 */
#pragma once

struct Point3 {
    float x;
    float y;
    float z;
};
