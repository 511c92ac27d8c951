#include "quelplay/game/keyboard.h"

bool attackmode = false;
