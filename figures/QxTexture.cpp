/*
 * Switches interpolation on once the base image has been constructed.
 */
#include "figures/QxTexture.h"

QxTexture::QxTexture() {
    interpolation = true;
}
