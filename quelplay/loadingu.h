// The loading window shown while a screen is drawn.
#pragma once

#include "platform/controls.h"

class Tloading : public platform::Form {
  public:
    Tloading();
};

extern Tloading* loading;
