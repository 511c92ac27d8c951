/*
 * Builds a bare dialog with a title and a size but no controls.
 */
#include "quelplay/cachefrmu.h"

Tcachefrm* cachefrm = nullptr;

Tcachefrm::Tcachefrm() : platform::Form("Cache Manager", 281, 430, platform::BorderStyle::Dialog) {}
