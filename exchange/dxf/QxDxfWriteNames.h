#pragma once
// What the DXF writer puts into value lines besides numbers: layer names and
// TEXT strings in the Japanese ANSI code page, and the colour number of a
// material.

#include <cstdint>
#include <string>
#include <string_view>

class QxMaterial;

// The text as CP932 bytes. A character CP932 cannot hold becomes "?"; a CR,
// LF or other control character becomes a blank, so that a name can never
// start a group-code line of its own.
std::string toDxfWriteText(std::u16string_view text);

// The palette entry (1 … 16) nearest to the material's diffuse colour by the
// squared distance of R, G and B; the first of equally near entries wins
// (entry 10 repeats entry 1, so pure red gives 1).
int materialToDxfColor(const QxMaterial& material);
// The same for a packed colour 0x00BBGGRR.
int diffuseToDxfColor(std::uint32_t diffuse);
