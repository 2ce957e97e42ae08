#include "saver/banner_position.h"

float bannerLeftEdge(float /*elapsed*/, float /*areaWidth*/) { return 0.0f; }  // TODO
