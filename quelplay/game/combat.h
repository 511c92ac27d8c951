// Fighting: one exchange of blows with the monster beside the player, or a
// taunt at the object there; and the player's death.
#pragma once

#include <cstdint>

// One exchange toward the square (posx + dx, posy + dy); disarms attackmode.
// Catches nothing: an error of a death-script line ends the exchange.
void Attack(int32_t dx, int32_t dy);

// The player dies: the death picture, the gold in hand lost, the record saved.
void Die();

// Shown for an attack toward a square off the screen, where there is neither
// monster nor object.
inline constexpr const char* kNothingToAttack = "There is nothing there to attack";
