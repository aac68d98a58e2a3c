#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quorvane
{
// The words of a printed PDF file with their pages and places in points, as pdftotext -bbox reads them
// back, and the checks every printed page of the minutes passes.
struct PrintedPages
{
    // A4 in points, and a millimetre.
    static constexpr double PAGE_WIDTH = 595.276;
    static constexpr double PAGE_HEIGHT = 841.89;
    static constexpr double MM = 72 / 25.4;

    struct Word
    {
        QString text;
        int page;
        double xMin, yMin, xMax, yMax;
    };

    std::vector<Word> words;
    int pageCount = 0;
    QString title; // the document's title

    static PrintedPages Read(const QString& path)
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished(30000));
        const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
        PrintedPages pages;
        static const QRegularExpression titleTag(QStringLiteral("<title>([^<]*)</title>"));
        pages.title = titleTag.match(html).captured(1);
        static const QRegularExpression tag(QStringLiteral(
            R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        for (auto it = tag.globalMatch(html); it.hasNext();)
        {
            const QRegularExpressionMatch match = it.next();
            if (match.captured(0) == QLatin1String("<page "))
                ++pages.pageCount;
            else
                pages.words.push_back({match.captured(5), pages.pageCount, match.captured(1).toDouble(),
                                       match.captured(2).toDouble(), match.captured(3).toDouble(),
                                       match.captured(4).toDouble()});
        }
        return pages;
    }

    // Each page's words, joined with a space after each.
    std::vector<QString> Texts() const
    {
        std::vector<QString> texts(static_cast<std::size_t>(pageCount));
        for (const Word& word : words)
            texts[static_cast<std::size_t>(word.page - 1)] += word.text + QLatin1Char(' ');
        return texts;
    }

    static bool IsFooter(const Word& word)
    {
        return word.text == QLatin1String("Page") || word.text.toInt() == word.page;
    }

    // Each A4 page ends with its footer, "Page N", 20 mm in from the right edge and above the bottom edge.
    void ExpectFooters() const
    {
        for (int page = 1; page <= pageCount; ++page)
        {
            const auto number = std::find_if(
                words.begin(), words.end(),
                [page](const Word& word) { return word.page == page && word.text == QString::number(page); });
            ASSERT_NE(number, words.end()) << "page " << page;
            EXPECT_EQ((number - 1)->text, "Page");
            EXPECT_NEAR(number->xMax, PAGE_WIDTH - 20 * MM, 3);
            EXPECT_GT(number->yMin, PAGE_HEIGHT - 20 * MM);
            EXPECT_LT(number->yMax, PAGE_HEIGHT - 10 * MM);
        }
    }
};
} // namespace quorvane
