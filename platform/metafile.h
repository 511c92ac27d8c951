// Windows metafiles: pictures stored as drawing commands, in the old form
// (".wmf") and the enhanced one (".emf"), drawn into a bitmap of their own
// size.
#pragma once

#include <QImage>
#include <vector>

namespace platform {

// Both throw PictureError when the bytes are not a metafile of that kind that
// can be drawn; a damaged file never ends the program.
QImage RenderWindowsMetafile(const std::vector<unsigned char>& bytes);
QImage RenderEnhancedMetafile(const std::vector<unsigned char>& bytes);

}  // namespace platform
