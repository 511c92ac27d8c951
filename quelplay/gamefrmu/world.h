/*
 * Declares two shared world tables without defining them; object numbers start at 1.
 */
#pragma once
#include "quelplay/formats/records.h"
extern RangeArray<TWorldObject, 1, 300> worldobjects;
extern TMapRecord mapdata;
