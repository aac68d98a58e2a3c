/*
 * Runs the print, preview and export commands on minutes written for each test and checks the
 * pages or files they produce. A test writes or copies a meeting file, starts the program on it,
 * prepares the answers to the coming dialogs and only then runs the command, because the command
 * does not return while a modal dialog is open. Qt's dialogs are answered by a handler set with
 * OnNextModal or by a timer, while save dialogs take their file names from the fixture's user
 * object, which also records the requests and messages. Printing and PDF export share one set of
 * page checks.
 */
#include "PrintedPages.h"
#include "UiFixture.h"
#include "document/CFileDialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane
{
namespace
{
// Each test starts the program itself, since the file to open has to be written first.
class Printing : public UiFixture
{
protected:
    // Minutes whose items ask for these page breaks, each with a discussion "TalkN" and so many lines more.
    std::string WriteMinutes(const std::vector<bool>& pageBreaks, int lines = 0)
    {
        // The extra lines are RTF paragraphs put into every item's discussion, so a large count
        // makes each item long enough to fill pages.
        std::string more;
        for (int line = 0; line < lines; ++line)
            more += "\\par The group went through the figures line by line and agreed on the next steps.";
        CMeeting meeting;
        meeting.SetTitle("Weekly");
        int number = 0;
        for (const bool pageBreak : pageBreaks)
        {
            auto& item = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
            // Numbers start at 1, so {true, false, true} gives Topic1 to Topic3 with Talk1 to
            // Talk3, and breaks before the first and the third.
            const std::string n = std::to_string(++number);
            item.SetTitle("Topic" + n);
            item.SetPageBreakBefore(pageBreak);
            item.SetDiscussion("{\\rtf1{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 Talk" + n + more + "\\par}");
        }
        return WriteMeeting("weekly.met", meeting);
    }

    bool MgrFileLeft() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(PrivateFolder()))
        {
            // rfind with position 0 looks only at the start of the name, so this matches a prefix
            // and not "mgr" somewhere inside.
            if (entry.path().filename().string().rfind("mgr", 0) == 0)
                return true;
        }
        return false;
    }

    // The printer dialog's OK with the printer set to an A4 PDF file, as choosing "Print to File" does.
    static void PrintToFile(const QString& path)
    {
        // The handler runs later, when the dialog opens inside the command. By then this function
        // has returned, so the path is captured by value.
        OnNextModal(
            [path](QWidget* widget)
            {
                auto* dialog = qobject_cast<QPrintDialog*>(widget);
                ASSERT_NE(dialog, nullptr);
                // The settings go to the dialog's own printer, which is the one the command prints
                // with after OK.
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(path);
                dialog->printer()->setPageSize(QPageSize(QPageSize::A4));
                dialog->done(QDialog::Accepted);
            });
    }

    // Header and summary; an empty page between two breaks; items 1 and 2 together; item 3 on its own.
    static void ExpectPagesOfTheMinutes(const PrintedPages& printed)
    {
        // Breaks of {true, false, true} give four pages. ASSERT is needed because the lines below
        // index the pages; it leaves only this helper, not the calling test.
        ASSERT_EQ(printed.pageCount, 4);
        const std::vector<QString> pages = printed.Texts();
        EXPECT_TRUE(pages[0].contains(QLatin1String("Agenda"))) << pages[0].toStdString();
        EXPECT_FALSE(pages[0].contains(QLatin1String("Talk")));
        // The empty page still carries its footer, which is all the text found on it.
        EXPECT_EQ(pages[1], QStringLiteral("Page 2 "));
        EXPECT_TRUE(pages[2].contains(QLatin1String("Talk1")) && pages[2].contains(QLatin1String("Talk2")))
            << pages[2].toStdString();
        EXPECT_TRUE(pages[3].contains(QLatin1String("Talk3"))) << pages[3].toStdString();
        // QXVPAGE must not be left in the text of a finished page.
        for (const QString& page : pages)
            EXPECT_FALSE(page.contains(QLatin1String("QXVPAGE")));
        printed.ExpectFooters();
    }

    const QString m_pdf = QString::fromStdString(PathOf("printed.pdf"));
};

TEST_F(Printing, PrintGivesThePagesOfTheMinutes)
{
    StartProgram({QString::fromStdString(WriteMinutes({true, false, true}))});
    PrintToFile(m_pdf);
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
    ExpectPagesOfTheMinutes(PrintedPages::Read(m_pdf));
    // Printing has to clear away its files named mgr... once the job is done.
    EXPECT_FALSE(MgrFileLeft());
    EXPECT_TRUE(user.messages.empty());

    // Cancel in the printer dialog prints nothing.
    std::filesystem::remove(m_pdf.toStdString());
    OnNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
    // The file from the first print was removed above, so one found here would have come from the
    // cancelled job.
    EXPECT_FALSE(std::filesystem::exists(m_pdf.toStdString()));
    EXPECT_TRUE(user.messages.empty());

    // A printer that cannot take the job says so.
    PrintToFile(QString::fromStdString(PathOf("missing/printed.pdf")));
    // The command still counts as run when the job fails; the failure is reported only through the
    // message.
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "The minutes could not be printed.");
}

TEST_F(Printing, PrintJobIsNamedAfterTheDocument)
{
    StartProgram({QString::fromStdString(WriteMinutes({false}))});
    Doc().SetModifiedFlag(); // the caption now carries the mark of changes
    // Captured by reference, which is sound because the handler runs inside RunCommand, while this
    // variable is alive.
    QString jobName;
    OnNextModal(
        [this, &jobName](QWidget* widget)
        {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            jobName = dialog->printer()->docName();
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(m_pdf);
            dialog->done(QDialog::Accepted);
        });
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrint));
    // The name is the bare file name, with neither the folder nor the mark of changes from the
    // caption.
    EXPECT_EQ(jobName, QStringLiteral("weekly.met"));
    EXPECT_EQ(PrintedPages::Read(m_pdf).title, QStringLiteral("weekly.met"));
}

TEST_F(Printing, ExportToPdfWritesThePrintedPages)
{
    StartProgram({QString::fromStdString(WriteMinutes({true, false, true}))});
    // The name waits in the queue and answers the save dialog that the command opens.
    user.fileNames.push_back(m_pdf.toStdString());
    ASSERT_TRUE(frame->RunCommand(CommandId::ExportPdf));
    ASSERT_EQ(user.fileDialogs.size(), 1u);
    // The suggested name is the document's path without its extension, so weekly.met offers
    // "weekly" and the dialog supplies "pdf".
    const FileDialogRequest expected{FileDialogRequest::Kind::Save,
                                     "pdf",
                                     PathOf("weekly"),
                                     "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||",
                                     false,
                                     true};
    EXPECT_EQ(user.fileDialogs[0], expected);
    ExpectPagesOfTheMinutes(PrintedPages::Read(m_pdf));
    // An export writes a copy and must not make the document look edited.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(MgrFileLeft());

    // The window and the command-line tool write the same PDF through the same function, and say the same
    // when they cannot.
    const std::string missing = PathOf("missing/printed.pdf");
    user.fileNames.push_back(missing);
    ASSERT_TRUE(frame->RunCommand(CommandId::ExportPdf));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The minutes could not be exported to " + missing + ".\nNo such file or directory.");
}

TEST_F(Printing, PreviewShowsEveryPage)
{
    StartProgram({QString::fromStdString(WriteMinutes({true, false, true}))});
    int pages = 0;
    OnNextModal(
        [&pages](QWidget* dialog)
        {
            ASSERT_NE(qobject_cast<QPrintPreviewDialog*>(dialog), nullptr);
            // The pages can be counted only while the dialog exists; rejecting it afterwards lets
            // the command return.
            pages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
            qobject_cast<QDialog*>(dialog)->reject();
        });
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrintPreview));
    // The same breaks gave four pages in print, and the preview has to agree.
    EXPECT_EQ(pages, 4);
    EXPECT_FALSE(MgrFileLeft());
}

// Qt's preview shows nothing before it has every page: a long preview shows its progress, and Cancel ends
// the wait with the pages made so far.
TEST_F(Printing, LongPreviewShowsItsProgressAndCanBeCancelled)
{
    // Four hundred items, each starting a new page and having 50 further lines, keep the layout
    // busy long enough to be interrupted.
    StartProgram({QString::fromStdString(WriteMinutes(std::vector<bool>(400, true), 50))});
    frame->SetPrintProgressDelay(0); // however fast this machine lays the pages out
    // -1 means not seen yet, which keeps a dialog that never came up apart from a count of zero.
    int pages = -1;
    int shownProgressAt = -1;
    int total = 0;
    // Two dialogs follow each other here, the progress and then the preview. A repeating timer
    // keeps firing inside their event loops and can answer both.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         // This is null while no dialog is up; qobject_cast passes null through,
                         // so neither branch runs and the next tick tries again.
                         QWidget* modal = QApplication::activeModalWidget();
                         if (auto* progress = qobject_cast<QProgressDialog*>(modal);
                             progress != nullptr && shownProgressAt < 0)
                         {
                             shownProgressAt = progress->value();
                             total = progress->maximum();
                             progress->cancel();
                         }
                         else if (auto* preview = qobject_cast<QPrintPreviewDialog*>(modal))
                         {
                             pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
                             preview->reject();
                         }
                     });
    poll.start();
    ASSERT_TRUE(frame->RunCommand(CommandId::FilePrintPreview));
    ASSERT_GE(shownProgressAt, 0) << "no progress was shown; pages " << pages;
    EXPECT_GT(pages, 0);
    // Every one of the 400 items starts a page after the first one with the summary, so the total
    // has to exceed 400.
    EXPECT_GT(total, 400);
    EXPECT_LT(pages, total);
}

// File > Export to ODT, HTML and Markdown write the weekly minutes, discussions included, to the file
// chosen in their save dialogs; a folder that is not there gets the reason and no file.
TEST_F(Printing, ExportToOtherFormatsWritesTheMinutes)
{
    const std::string weekly = PathOf("weekly.met");
    // The copy in the private folder keeps the test data untouched and makes the suggested file
    // names predictable.
    std::filesystem::copy_file(std::string(QUORVANE_TEST_DATA) + "/model/weekly.met", weekly);
    StartProgram({QString::fromStdString(weekly)});
    struct Case
    {
        CommandId command;
        const char* extension;
        const char* filter;
        const char* marks; // how the format marks the bold word of a discussion
    };
    // An ODT file is a zip archive that begins with an uncompressed entry named mimetype, so the
    // entry's name and content stand side by side in the raw bytes. HTML and Markdown are searched
    // for the bold word itself.
    const Case cases[] = {
        {CommandId::ExportOdt, "odt", "OpenDocument Text (*.odt)|*.odt|All Files (*.*)|*.*||",
         "mimetypeapplication/vnd.oasis.opendocument.text"},
        {CommandId::ExportHtml, "html", "HTML Documents (*.html;*.htm)|*.html;*.htm|All Files (*.*)|*.*||",
         "font-weight:700;\">approved</span>"},
        {CommandId::ExportMarkdown, "md", "Markdown Documents (*.md)|*.md|All Files (*.*)|*.*||",
         "**approved**"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.extension);
        // Requests add up over the rounds, so the list is emptied to make the check for exactly
        // one hold each time.
        user.fileDialogs.clear();
        const std::string out = PathOf(std::string("minutes.") + test.extension);
        user.fileNames.push_back(out);
        ASSERT_TRUE(frame->RunCommand(test.command));
        ASSERT_EQ(user.fileDialogs.size(), 1u);
        const FileDialogRequest expected{
            FileDialogRequest::Kind::Save, test.extension, PathOf("weekly"), test.filter, false, true};
        EXPECT_EQ(user.fileDialogs[0], expected);
        // Binary mode keeps the bytes as written, which the archive needs.
        std::ifstream in(out, std::ios::binary);
        const std::string written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_NE(written.find(test.marks), std::string::npos) << written.substr(0, 2000);
        // The text of an ODT file lies inside the archive, so a plain search is made only in the
        // other two formats. The first string checks that characters beyond ASCII survive the
        // export.
        if (test.command != CommandId::ExportOdt)
        {
            EXPECT_NE(written.find("Conferences \u2013 \u65e5\u672c"), std::string::npos);
            EXPECT_NE(written.find("Call the caterer about the"), std::string::npos);
        }
        EXPECT_TRUE(user.messages.empty());
        EXPECT_FALSE(MgrFileLeft());
    }

    const std::string missing = PathOf("missing/minutes.md");
    user.fileNames.push_back(missing);
    ASSERT_TRUE(frame->RunCommand(CommandId::ExportMarkdown));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The minutes could not be exported to " + missing + ".\nNo such file or directory.");
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_FALSE(Doc().IsModified());
}
} // namespace
} // namespace quorvane
