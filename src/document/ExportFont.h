#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quorvane
{
class ISettingsStore;

// The font of the RTF export, laid out like the platform font record the export font dialog edits.
// Only the face and the character set are stored in the settings; the rest is fixed.
struct ExportFont
{
    static constexpr std::size_t MAX_FACE_LENGTH = 31; // characters
    static constexpr std::int32_t MAX_CHAR_SET = 255;

    std::int32_t height = -13;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::int32_t charSet = 1;
    std::string faceName = "Tahoma";

    // The face from Settings\RtfFont and the character set from Settings\RtfFontSet. A face longer than
    // the record holds is cut at a character boundary; a character set outside 0-255 reads as the default.
    static ExportFont Read(const ISettingsStore& store);
    // Stores the character set in Settings\RtfFontSet and the face in Settings\RtfFont.
    void Write(ISettingsStore& store) const;

    bool operator==(const ExportFont&) const = default;
};
} // namespace quorvane
