/*
 * Joins the shared folder, a backslash and the slot number, so slot 3 gives DATA\3.MSG or
 * DATA\3.READ.
 */
#include "formats/datafolder.h"

namespace formats {

std::string MessageFileName(int32_t slot) {
    return std::string(kDataFolder) + "\\" + std::to_string(slot) + ".MSG";
}

std::string ReadingNoteFileName(int32_t slot) {
    return std::string(kDataFolder) + "\\" + std::to_string(slot) + ".READ";
}

}  // namespace formats
