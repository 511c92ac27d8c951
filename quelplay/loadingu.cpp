/*
 * Sets up a borderless window centred on the main form; its global pointer starts null.
 */
#include "quelplay/loadingu.h"

Tloading* loading = nullptr;

Tloading::Tloading()
    : platform::Form("", 314, 247, platform::BorderStyle::None, QColor(236, 233, 216),
                     platform::Position::CenterMainForm) {}
