/*
 * Carries the face and character set between the settings and the export font, fitting them to its
 * limits on reading.
 */
#include "document/ExportFont.h"

#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"

namespace quorvane
{
namespace
{
// The first maxCharacters UTF-8 characters of text (continuation bytes never start a character).
std::string CutToCharacters(const std::string& text, std::size_t maxCharacters)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        // With a limit of 31, the cut falls just before the first byte of the 32nd character.
        if (startsCharacter && ++characters > maxCharacters)
            return text.substr(0, i);
    }
    return text;
}
} // namespace

ExportFont ExportFont::Read(const ISettingsStore& store)
{
    ExportFont font;
    font.faceName = CutToCharacters(store.Read(Settings::RTF_FONT), MAX_FACE_LENGTH);
    const std::int32_t charSet = store.Read(Settings::RTF_FONT_SET);
    // Not clamped to the nearest bound: 256 and -1 both give the default.
    font.charSet = charSet >= 0 && charSet <= MAX_CHAR_SET ? charSet : Settings::RTF_FONT_SET.defaultValue;
    return font;
}

void ExportFont::Write(ISettingsStore& store) const
{
    // Both members are stored unchecked; the limits apply at the next Read.
    store.Write(Settings::RTF_FONT_SET, charSet);
    store.Write(Settings::RTF_FONT, faceName);
}
} // namespace quorvane
