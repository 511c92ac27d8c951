/*
 * Defines one program-wide flag, false until other code sets it.
 */
#include "quelplay/gamefrmu/keyboard.h"

bool attackmode = false;
