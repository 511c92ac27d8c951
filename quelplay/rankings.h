// The rankings window: every player of the store with level, experience,
// player kills and lays, in slot order.
#pragma once

#include "platform/windows/controls.h"

class TPlayerRankings : public platform::Form {
public:
    TPlayerRankings();

    platform::StringGrid* rankgrid;

    void rankgridKeyPress(char& key);

protected:
    void FormShow() override;
};

extern TPlayerRankings* PlayerRankings;
