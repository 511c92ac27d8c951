/*
 * Sets up the game window's frame; the constructor leaves the global pointer unset, so the creator
 * must assign it.
 */
#include "quelplay/gamefrmu/gamefrm.h"

Tgamefrm* gamefrm = nullptr;

Tgamefrm::Tgamefrm()
    : platform::Form("Quelmarch", 790, 564, platform::BorderStyle::Single, QColor(0, 0, 0),
                     platform::Position::CenterScreen) {}
