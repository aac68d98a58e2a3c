/*
 * Gives the rich-text tests a running QGuiApplication and static helpers that read RTF into a
 * QTextDocument and find paragraphs and formats in it by their text. A test usually calls Read,
 * then passes a word it expects to FormatOf or BlockOf and checks what comes back. Where a lookup
 * finds nothing, the helper records a failure and returns an empty value, so the test goes on.
 */
#pragma once

#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

#include <memory>

namespace quorvane
{
// Rich-text tests need a GUI application (fonts, images); it is made once for the whole program.
class RichTextFixture : public ::testing::Test
{
public:
    // GoogleTest calls this once for each suite derived from the fixture; the static object below
    // makes the later calls do nothing.
    static void SetUpTestSuite()
    {
        // Made on first use and ended with the program, which also frees the font configuration.
        struct Application
        {
            // QGuiApplication keeps a reference to argc and uses argv for as long as it lives. As
            // members declared before it, they are made earlier and destroyed later.
            int argc = 1;
            char name[15] = "richtext_tests";
            char* argv[2] = {name, nullptr};
            QGuiApplication application{argc, argv};
        };
        static Application application;
    }

    static QByteArray ReadData(const QString& name)
    {
        QFile file(QStringLiteral(QUORVANE_TEST_DATA "/richtext/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    static std::unique_ptr<QTextDocument> Read(QByteArrayView rtf,
                                               CRtfReader::Content content = CRtfReader::Content::Formatted)
    {
        auto document = std::make_unique<QTextDocument>();
        // Input that the reader refuses fails the test here, so tests with damaged input also
        // check that it is accepted.
        EXPECT_TRUE(CRtfReader::Read(rtf, *document, content));
        return document;
    }

    static std::string Text(const QTextDocument& document) { return document.toPlainText().toStdString(); }

    // The format of the first fragment that holds text.
    static QTextCharFormat FormatOf(const QTextDocument& document, const QString& text)
    {
        // Searches within single fragments: a text whose format changes halfway is not found, so
        // callers pass words that lie in one format.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        {
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                if (it.fragment().text().contains(text))
                    return it.fragment().charFormat();
            }
        }
        ADD_FAILURE() << "no fragment holds " << text.toStdString();
        return {};
    }

    static QTextBlock BlockOf(const QTextDocument& document, const QString& text)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        {
            if (block.text().contains(text))
                return block;
        }
        ADD_FAILURE() << "no paragraph holds " << text.toStdString();
        return {};
    }

    static QString Family(const QTextCharFormat& format)
    {
        const QStringList families = format.fontFamilies().toStringList();
        return families.isEmpty() ? QString() : families.first();
    }

    static bool Bold(const QTextCharFormat& format) { return format.fontWeight() >= QFont::Bold; }

    static QTextListFormat::Style ListStyle(const QTextBlock& block)
    {
        // A paragraph outside a list gives ListStyleUndefined, which lets tests check that it is
        // in none.
        return block.textList() ? block.textList()->format().style() : QTextListFormat::ListStyleUndefined;
    }
};
} // namespace quorvane
