#pragma once

#include "DocumentFixture.h"
#include "app/CVexdalApp.h"
#include "document/CVexdalDoc.h"
#include "ui/CPaneView.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/COverviewTree.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <ostream>

namespace quorvane
{
// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out)
{
    *out << '{';
    for (const QString& text : texts)
        *out << "\n  \"" << text.toStdString() << '"';
    *out << " }";
}

// The program as main() starts it, on the offscreen screen, with the document fixture's scripted user,
// settings in memory, private folder and clock.
class UiFixture : public DocumentFixture
{
protected:
    ~UiFixture() override { program.reset(); }

    // Starts the program with the given arguments and waits for its window.
    void StartProgram(const QStringList& arguments = {})
    {
        // The minutes library's index goes with the scratch folder, never into the user's cache.
        setenv("XDG_CACHE_HOME", (m_scratch / "cache").c_str(), 1);
        program = std::make_unique<CVexdalApp>(settings, *this, runtimeFolder, user);
        ASSERT_TRUE(program->InitInstance(arguments));
        frame = program->MainFrame();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QApplication::processEvents();
        log.clear();
    }

    // Starts the program on the document fixture's sample meeting.
    void StartOnSample()
    {
        const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
        StartProgram({QString::fromStdString(path)});
    }

    CVexdalDoc& Doc() const { return program->Document(); }
    QTreeView* Tree() const { return frame->Overview()->Tree(); }

    template <class Widget> Widget* Find(const char* name) const
    {
        auto* widget = frame->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no widget " << name;
        return widget;
    }

    // The outline as shown: one line per node, indented by depth, with its picture's place in the list.
    QStringList Outline() const
    {
        QStringList lines;
        const QAbstractItemModel& model = *Tree()->model();
        // Depth first, collapsed branches too.
        std::vector<std::pair<QModelIndex, int>> pending{{QModelIndex(), -1}};
        while (!pending.empty())
        {
            const auto [index, depth] = pending.back();
            pending.pop_back();
            if (index.isValid())
                lines.append(QString(depth * 2, QLatin1Char(' ')) + index.data().toString());
            for (int row = model.rowCount(index) - 1; row >= 0; --row)
                pending.emplace_back(model.index(row, 0, index), depth + 1);
        }
        return lines;
    }

    QModelIndex Node(const QString& label) const
    {
        const QAbstractItemModel& model = *Tree()->model();
        const QModelIndexList found =
            model.match(model.index(0, 0), Qt::DisplayRole, label, -1, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(found.size(), 1) << "nodes labelled " << label.toStdString();
        return found.value(0);
    }

    QString Label(const QModelIndex& node) const { return node.data().toString(); }
    QString RootLabel() const { return Label(Tree()->model()->index(0, 0)); }

    QPoint NodePoint(const QString& label) const { return Tree()->visualRect(Node(label)).center(); }

    void ClickNode(const QString& label)
    {
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, NodePoint(label));
        QApplication::processEvents();
    }

    // Drags one node onto another with the left button; the modifiers are those held at the release.
    void DragNode(const QString& from, const QString& onto, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* viewport = Tree()->viewport();
        const QPoint start = NodePoint(from);
        const QPoint end = NodePoint(onto);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QTest::mouseMove(viewport, start + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(viewport, end);
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, end);
        QApplication::processEvents();
    }

    bool FocusInSlip() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && frame->Slip()->isAncestorOf(focus);
    }

    bool FocusInOverview() const
    {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && frame->Overview()->isAncestorOf(focus);
    }

    // Runs action on the next modal dialog as soon as it is up (from inside its event loop).
    static void OnNextModal(std::function<void(QWidget*)> action)
    {
        QTimer::singleShot(0, [action = std::move(action)] { action(QApplication::activeModalWidget()); });
    }

    // Where the running program listens for a later start: a private folder of the scratch folder's.
    struct RuntimeFolder : ITempFolder
    {
        explicit RuntimeFolder(std::filesystem::path folder) : path(std::move(folder))
        {
            std::filesystem::create_directory(path);
            std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        }
        ResultOf<std::string> Path() override { return path.string(); }
        std::filesystem::path path;
    };

    RuntimeFolder runtimeFolder{m_scratch / "runtime"};
    std::unique_ptr<CVexdalApp> program;
    CMainFrame* frame = nullptr;
};
} // namespace quorvane
