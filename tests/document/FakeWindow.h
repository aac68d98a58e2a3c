#pragma once

#include "document/CVexdalDoc.h"
#include "document/IMainFrame.h"
#include "document/IMinutesView.h"
#include "model/CMeeting.h"
#include "model/CMinutesItem.h"
#include "model/IOutlineBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane
{
// The main window with its two panes. The slip behaves as the real one does towards the items: it loads
// the current item at HINT_RELOAD and reads it back at HINT_COMMIT, so a slip left on a destroyed item is
// caught by the address sanitizer. The overview rebuilds from the document at every HINT_RELOAD.
class FakeWindow : public IMainFrame, public IMinutesView, private IOutlineBuilder
{
public:
    FakeWindow(std::vector<std::string>& log, CVexdalDoc& doc) : m_log(log), m_doc(doc)
    {
        m_doc.SetFrame(this);
        m_doc.AddView(this);
    }
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;
    ~FakeWindow() override
    {
        m_doc.RemoveView(this);
        m_doc.SetFrame(nullptr);
    }

    static std::string Name(const CMinutesItem* item)
    {
        if (item == nullptr)
            return "-";
        return item->GetTitle().empty() ? "(" + item->GetTypeTag() + ")" : item->GetTitle();
    }

    void ShowSlip(SlipKind kind, bool activate) override
    {
        m_slipItem = nullptr; // a new slip, not loaded yet
        m_log.push_back("slip " + std::to_string(static_cast<int>(kind)) + (activate ? " active" : "") +
                        (m_doc.GetMeeting() == nullptr ? " (no meeting)" : ""));
    }

    void UpdateTitle(const std::string& title, bool modified) override
    {
        caption = title + (modified ? "*" : "");
    }

    void PrintMinutes(const std::string& rtf, bool preview) override
    {
        printed = rtf;
        m_log.push_back(preview ? "preview" : "print");
    }

    Result ExportPdf(const std::string& rtf, const std::string& title, const std::string& path) override
    {
        m_log.push_back("pdf " + title + " " + path);
        printed = rtf;
        return pdfFailure ? quorvane::Result(*pdfFailure) : quorvane::Result();
    }

    Result ExportMinutes(const std::string& rtf, MinutesFormat format, const std::string& title,
                         const std::string& path) override
    {
        m_log.push_back("export " + std::to_string(static_cast<int>(format)) + " " + title + " " + path);
        printed = rtf;
        return {};
    }

    void RequestClose() override { m_log.push_back("close"); }
    void DiscussionsWaiting() override { m_log.push_back("discussions waiting"); }

    void OnUpdate(int hint, CMinutesItem* item) override
    {
        switch (hint)
        {
        case HINT_COMMIT:
            if (m_slipItem != nullptr && !IsInMeeting(m_slipItem))
                ADD_FAILURE() << "the slip writes back into an item that is not in the meeting";
            else if (m_slipItem != nullptr)
                committedBytes += m_slipItem->GetTitle().size(); // reads the item, as writing back does
            m_log.push_back("commit");
            break;
        case HINT_RELOAD:
            m_log.push_back("reload " + Name(item));
            m_slipItem = m_doc.GetCurrentItem() != nullptr ? m_doc.GetCurrentItem() : m_doc.GetMeeting();
            outline.clear();
            m_doc.FillOverview(*this);
            break;
        case HINT_ITEM_CHANGED:
            m_log.push_back("changed " + Name(item));
            break;
        default:
            m_log.push_back("hint " + std::to_string(hint));
        }
    }

    // The overview as the document fills it now.
    std::vector<std::string> Describe()
    {
        m_doc.FillOverview(*this);
        return outline;
    }

    std::string caption;
    std::string printed; // the minutes last printed or previewed
    std::size_t committedBytes = 0;
    std::optional<Failure> pdfFailure; // what ExportPdf answers
    // The overview: one line per node, indented by depth, with its picture number.
    std::vector<std::string> outline;

private:
    // Whether item is the document's meeting or one of its items, as the overview would show them.
    bool IsInMeeting(const CMinutesItem* item) const
    {
        struct Items : IOutlineBuilder
        {
            std::vector<const CMinutesItem*> all;
            void Clear() override { all.clear(); }
            Node AddNode(Node, const std::string&, int, CMinutesItem* added) override
            {
                all.push_back(added);
                return nullptr;
            }
            void SetExpanded(Node, bool) override {}
        } items;
        m_doc.FillOverview(items);
        return std::find(items.all.begin(), items.all.end(), item) != items.all.end();
    }

    void Clear() override { outline.clear(); }
    Node AddNode(Node parent, const std::string& label, int image, CMinutesItem* item) override
    {
        const int depth = parent == nullptr ? 0 : static_cast<int>(reinterpret_cast<std::intptr_t>(parent));
        outline.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(image) +
                          " " + (label.empty() ? Name(item) : label));
        return reinterpret_cast<Node>(static_cast<std::intptr_t>(depth + 1));
    }
    void SetExpanded(Node, bool) override {}

    std::vector<std::string>& m_log;
    CVexdalDoc& m_doc;
    CMinutesItem* m_slipItem = nullptr;
};
} // namespace quorvane
