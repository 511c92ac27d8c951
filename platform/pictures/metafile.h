// Windows metafiles: pictures stored as drawing commands, in the old form
// (".wmf") and the enhanced one (".emf"), drawn into a bitmap the size of
// their frame, placed as the frame places them.
#pragma once

#include <QImage>
#include <vector>

namespace platform {

// The bitmap is Format_ARGB32_Premultiplied: what the drawing covers is
// opaque, the rest of the frame fully see-through (0).
// Both throw PictureError when the bytes are not a metafile of that kind that
// can be drawn; a damaged file never ends the program.
QImage RenderWindowsMetafile(const std::vector<unsigned char>& bytes);
QImage RenderEnhancedMetafile(const std::vector<unsigned char>& bytes);

}  // namespace platform
