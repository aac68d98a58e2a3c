#pragma once

#include "library/OpenAction.h"
#include "library/RefreshReport.h"
#include "library/SearchHits.h"
#include "model/DateTime.h"
#include "model/Result.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
class CSqliteDatabase;

// The minutes library: the meeting files under the user's folders, indexed in an SQLite file for the
// open-actions register and full-text search. The index is only a cache of the files: a damaged index is
// deleted and made anew, and deleting it loses nothing. Each object holds its own connection, so a
// refresh may run on one thread while another reads through a second object.
class CMinutesLibrary
{
public:
    // Called before each file is read, on the thread that reads the files (not the caller's); false stops
    // the refresh (what was read so far is kept).
    using Progress = std::function<bool(const RefreshProgress&)>;

    // The index file of the user: quorvane/library.sqlite under $XDG_CACHE_HOME, else ~/.cache.
    static std::string DefaultIndexPath();
    // An index of its own for a given set of folders, beside the user's (for the command-line tool, whose
    // folders are not the window's).
    static std::string IndexPathFor(const std::vector<std::string>& folders);

    explicit CMinutesLibrary(std::string indexPath);
    CMinutesLibrary(const CMinutesLibrary&) = delete;
    CMinutesLibrary& operator=(const CMinutesLibrary&) = delete;
    ~CMinutesLibrary();

    // Brings the index up to date with the *.met files under folders (and their sub-folders): new and
    // changed files (by modification time and size) are read, files gone are dropped. A file that cannot
    // be read as a meeting is skipped and named in the report.
    ResultOf<RefreshReport> Refresh(const std::vector<std::string>& folders, const Progress& progress = {});

    // The unfinished actions, each as its newest meeting holds it: an action rolled over into later
    // meetings (same title and assignees) is listed once, from the latest meeting, with the number of
    // earlier meetings that hold it unfinished. An action a later meeting holds completed is done. Sorted
    // by due date; overdue is decided against today.
    ResultOf<std::vector<OpenAction>> OpenActions(const DateTime& today);

    // The items whose titles, speakers, descriptions, discussions, attendees or assignees hold all the
    // words, best match first: at most limit of them, and whether more items hold the words.
    ResultOf<SearchHits> Search(const std::string& words, std::size_t limit = SearchHit::MOST_SHOWN);

private:
    // Opens the index, making it anew when it is missing, damaged or of another layout.
    void Open();
    void Recreate();
    template <class Work> auto Guarded(Work work) -> decltype(work());

    std::string m_indexPath;
    std::unique_ptr<CSqliteDatabase> m_db;
    bool m_rebuilt = false;
};
} // namespace quorvane
