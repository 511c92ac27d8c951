// The script commands that move the player between maps, change squares,
// place monsters and objects, hand out gold, arm the player and compute with
// variables. Each is a routine of the interpreter's command table.
#pragma once

#include <cstdint>
#include <string>

// ENTERMAP and WARP: map [x [y]].
void ENTERMAP(const std::string& map, const std::string& x, const std::string& y,
              const std::string&);
void SCREEN(const std::string& map, const std::string&, const std::string&, const std::string&);
void RETURN(const std::string&, const std::string&, const std::string&, const std::string&);
void REMOVETILE(const std::string& x, const std::string& y, const std::string&, const std::string&);
void REPLACETILE(const std::string& x, const std::string& y, const std::string& object,
                 const std::string& data);
void FILL(const std::string& object, const std::string& n, const std::string&, const std::string&);
void MONSTERS(const std::string& n, const std::string&, const std::string&, const std::string&);
void GOLD(const std::string& n, const std::string&, const std::string&, const std::string&);
void GETGOLD(const std::string& n, const std::string& max, const std::string&, const std::string&);
void SETWEAPON(const std::string& object, const std::string&, const std::string&,
               const std::string&);
void REMOVEWEAPON(const std::string&, const std::string&, const std::string&, const std::string&);
void SET(const std::string& variable, const std::string& value, const std::string&,
         const std::string&);
void INC(const std::string& variable, const std::string& n, const std::string&, const std::string&);
void DEC(const std::string& variable, const std::string& n, const std::string&, const std::string&);
void MULTIPLY(const std::string& a, const std::string& b, const std::string& variable,
              const std::string&);
void RANDOM(const std::string& variable, const std::string& n, const std::string&,
            const std::string&);
void SETSAMEDAYVAR(const std::string& name, const std::string& value, const std::string&,
                   const std::string&);
void SETEVERYDAYVAR(const std::string& name, const std::string& value, const std::string&,
                    const std::string&);

// Collects n gold on the player's square: the message, the gold, the square
// turned to ground, the player drawn.
void CollectGold(int32_t n);

// Map names from scripts are cut to this many characters when stored.
inline constexpr size_t kMapNameChars = 8;
// Only objects 1..254 can be held: weaponnum 255 means no weapon.
inline constexpr int32_t kNoWeapon = 255;
