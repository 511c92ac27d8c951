// The script commands that talk to the player, ask for input, build choice
// menus, open the game's other windows and play music. Each is a routine of
// the interpreter's command table; those that wait let window events run until
// their condition holds, and every wait also ends when the program closes.
#pragma once

#include <string>

void TALK(const std::string& text, const std::string&, const std::string&, const std::string&);
void ITALK(const std::string& text, const std::string&, const std::string&, const std::string&);
void PAUSE(const std::string&, const std::string&, const std::string&, const std::string&);
void PROMPT(const std::string& question, const std::string& defaulttext,
            const std::string& variable, const std::string&);
void MSG(const std::string& text, const std::string& colour, const std::string&,
         const std::string&);
void CHOICE(const std::string& title, const std::string&, const std::string&, const std::string&);
void ITEM(const std::string& text, const std::string& line, const std::string&, const std::string&);
void ENDCHOICE(const std::string&, const std::string&, const std::string&, const std::string&);
void NEWS(const std::string&, const std::string&, const std::string&, const std::string&);
void WRITENEWS(const std::string& text, const std::string&, const std::string&, const std::string&);
void SHOWRANKINGS(const std::string&, const std::string&, const std::string&, const std::string&);
void POSTMSG(const std::string&, const std::string&, const std::string&, const std::string&);
void READMSG(const std::string&, const std::string&, const std::string&, const std::string&);
void MUSIC(const std::string& name, const std::string& extension, const std::string&,
           const std::string&);
