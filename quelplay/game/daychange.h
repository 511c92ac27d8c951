// The calendar of the game folder: today's news file's date. The first game
// started on a new day rolls the news over and gives every player a new day.
#pragma once

#include <string>

// The full paths of today's and yesterday's news files.
std::string TodaysNewsPath();
std::string YesterdaysNewsPath();

// Once at start-up: when today's news file was last written on another date
// than today, every player is marked for the new day and the dead live again;
// once that is saved, yesterday's news is replaced by today's and a dawn line
// opens the new day's news. When the store cannot be saved the news stays as
// it was, so the next start tries again. Copies starting together on one
// folder do this once between them.
void DayChange();

// Appends one item to today's news, creating the file when missing. A failure
// is told to the player and otherwise ignored.
void WriteNews(const std::string& text);

// The items a day change opens the news with, drawn 1 to 8.
extern const char* const kDawnLines[8];
