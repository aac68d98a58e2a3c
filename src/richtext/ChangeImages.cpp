/*
 * Works in two passes: the first walks the fragments of each block and collects the picture
 * formats the callback altered, the second sets them through one cursor.
 */
#include "richtext/ChangeImages.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace quorvane
{
void ChangeImages(QTextDocument& document, const std::function<bool(QTextImageFormat& format)>& change)
{
    struct Change
    {
        int position;
        // Neighbouring pictures with the same format can share one fragment, so this may be more
        // than 1.
        int length;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (change(format))
                changes.push_back({fragment.position(), fragment.length(), format});
        }
    }
    // Setting a character format moves no text, so the positions collected above still hold.
    QTextCursor cursor(&document);
    for (const Change& changed : changes)
    {
        cursor.setPosition(changed.position);
        cursor.setPosition(changed.position + changed.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(changed.format);
    }
}
} // namespace quorvane
