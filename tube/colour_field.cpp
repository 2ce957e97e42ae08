#include "tube/colour_field.h"

ColourField colourField;
float injectionRate[ColourComponentCount];
float relaxRate[ColourComponentCount];

void initColourRates() {}  // TODO
void stepColourField() {}
