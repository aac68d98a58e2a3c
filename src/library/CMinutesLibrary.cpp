#include "library/CMinutesLibrary.h"

#include "document/AppTitle.h"
#include "document/CMeetingFile.h"
#include "library/CSqlStatement.h"
#include "library/CSqliteDatabase.h"
#include "library/OutlineOrder.h"
#include "library/SearchQuery.h"
#include "library/SqlError.h"
#include "messaging/RtfPlainText.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"
#include "model/Fnv1a.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

namespace quorvane
{
namespace
{
// The layout of the index; another number makes the index anew.
constexpr int INDEX_LAYOUT = 3;
// Files written per transaction: a stopped or failed refresh keeps what it committed, and readers on
// other connections see the library grow.
constexpr std::size_t FILES_PER_TRANSACTION = 64;

// The write-ahead log lets the window read while a refresh writes. Checkpoints only once the log holds
// 64 MB: a first build writes the index's pages many times over (the full-text segments are merged as
// they grow), and each checkpoint copied the pages written since the last one into the file and synced it.
constexpr const char* PRAGMAS =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -65536; "
    "PRAGMA wal_autocheckpoint = 16384; PRAGMA journal_size_limit = 67108864;";

constexpr const char* SCHEMA = R"(
CREATE TABLE meetings(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, modified INTEGER NOT NULL,
                      size INTEGER NOT NULL, title TEXT NOT NULL, start INTEGER NOT NULL);
CREATE TABLE items(id INTEGER PRIMARY KEY, meeting INTEGER NOT NULL, position INTEGER NOT NULL);
CREATE INDEX items_meeting ON items(meeting);
CREATE TABLE actions(item INTEGER PRIMARY KEY, meeting INTEGER NOT NULL, start INTEGER NOT NULL,
                     position INTEGER NOT NULL, title TEXT NOT NULL, assignee TEXT NOT NULL,
                     due INTEGER NOT NULL, completed INTEGER NOT NULL);
CREATE INDEX actions_meeting ON actions(meeting);
CREATE INDEX actions_same ON actions(title, assignee, start, meeting, position, completed);
-- The open actions as listed, with what the list shows of them, so it is read without the actions.
CREATE TABLE register(title TEXT NOT NULL, assignee TEXT NOT NULL, meeting INTEGER NOT NULL,
                      position INTEGER NOT NULL, due INTEGER NOT NULL, earlier INTEGER NOT NULL,
                      PRIMARY KEY(title, assignee)) WITHOUT ROWID;
CREATE TABLE skipped(path TEXT PRIMARY KEY, modified INTEGER NOT NULL, size INTEGER NOT NULL,
                     reason TEXT NOT NULL);
CREATE VIRTUAL TABLE texts USING fts5(title, speaker, description, discussion, attendees,
                                      tokenize = 'unicode61 remove_diacritics 2');
-- Terms pending in memory before they are written out as a segment: 16 MB instead of 1 MB, so a first
-- build writes fewer, larger segments and merges less.
INSERT INTO texts(texts, rank) VALUES('hashsize', 16777216);
PRAGMA user_version = 3;
)";

// A file as the refresh found it.
struct FileState
{
    std::int64_t modified = 0; // nanoseconds
    std::int64_t size = 0;
    bool operator==(const FileState&) const = default;
};

// One row of the full-text table with what else its item adds to the index.
struct ItemRow
{
    std::string title;
    std::string speaker;
    std::string description;
    std::string discussion;
    std::string attendees;
    bool action = false;
    std::string assignee;
    std::int64_t due = 0;
    bool completed = false;
};

std::int64_t DayNumber(const DateTime& d)
{
    return d.year * 10000LL + d.month * 100LL + d.day;
}

DateTime FromDayNumber(std::int64_t n)
{
    DateTime d;
    d.year = static_cast<std::uint16_t>(n / 10000);
    d.month = static_cast<std::uint16_t>(n / 100 % 100);
    d.day = static_cast<std::uint16_t>(n % 100);
    return d;
}

std::int64_t MinuteNumber(const DateTime& d)
{
    return DayNumber(d) * 10000 + d.hour * 100 + d.minute;
}

DateTime FromMinuteNumber(std::int64_t n)
{
    DateTime d = FromDayNumber(n / 10000);
    d.hour = static_cast<std::uint16_t>(n / 100 % 100);
    d.minute = static_cast<std::uint16_t>(n % 100);
    return d;
}

// The snippet marks must mean only what the search puts there.
std::string WithoutMarks(std::string text)
{
    std::erase_if(text, [](char c) { return c == SearchHit::MARK_BEGIN || c == SearchHit::MARK_END; });
    return text;
}

std::string Plain(const std::string& rtf)
{
    return rtf.empty() ? std::string() : WithoutMarks(RtfPlainText(rtf));
}

std::optional<FileState> StateOf(const std::string& path)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileState{info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(info.st_size)};
}

bool IsMeetingFileName(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return extension == ".met";
}

// The meeting files under the folders by path; a folder that cannot be read is named in skipped.
std::map<std::string, FileState> FindMeetingFiles(const std::vector<std::string>& folders,
                                                  std::vector<RefreshReport::Skipped>& skipped)
{
    namespace fs = std::filesystem;
    std::map<std::string, FileState> files;
    for (const std::string& folder : folders)
    {
        std::error_code error;
        const fs::path root = fs::absolute(fs::path(folder), error).lexically_normal();
        if (error || !fs::is_directory(root, error))
        {
            skipped.push_back({folder, "The folder was not found."});
            continue;
        }
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
        {
            if (!IsMeetingFileName(it->path()))
                continue;
            const std::string path = it->path().string();
            if (const std::optional<FileState> state = StateOf(path))
                files.emplace(path, *state);
        }
        if (error)
            skipped.push_back({folder, "The folder could not be read to its end: " + error.message() + "."});
    }
    return files;
}

// The rows of one meeting; nothing when the file changed in place while it was read (its discussions
// may then be missing), so it is read again.
std::optional<std::vector<ItemRow>> RowsOf(const CMeeting& meeting)
{
    std::vector<ItemRow> rows;
    for (const CMinutesItem* item : OutlineOrder(meeting))
    {
        ItemRow row;
        row.title = WithoutMarks(item->GetTitle());
        if (item->IsMeeting())
        {
            for (const Attendee& attendee : meeting.GetAttendees())
                row.attendees += (row.attendees.empty() ? "" : "; ") + WithoutMarks(attendee.name);
            row.description = WithoutMarks(meeting.GetLocation());
        }
        else if (item->IsAgendaItem())
        {
            const auto& agenda = static_cast<const CAgendaItem&>(*item);
            row.speaker = WithoutMarks(agenda.GetSpeaker());
            row.description = WithoutMarks(agenda.GetDescription());
            row.discussion = Plain(agenda.GetDiscussion());
        }
        else
        {
            const auto& action = static_cast<const CActionItem&>(*item);
            row.action = true;
            row.attendees = WithoutMarks(action.GetAssignee());
            row.discussion = Plain(action.GetDiscussion());
            row.assignee = action.GetAssignee();
            row.due = DayNumber(action.GetDue());
            row.completed = action.IsCompleted();
        }
        rows.push_back(std::move(row));
    }
    if (meeting.GetDiscussionFile() && meeting.GetDiscussionFile()->Changed())
        return std::nullopt;
    return rows;
}

// What reading one meeting file came to.
struct ReadFile
{
    enum class Outcome
    {
        Indexed,
        Skipped,
        Gone,    // since it was found: dropped like the others
        Changing // changed in place twice while read: nothing is stored, so the next refresh reads it
    };
    Outcome outcome = Outcome::Changing;
    std::string title; // of the meeting, when indexed
    std::int64_t start = 0;
    std::vector<ItemRow> rows;
    std::string reason; // when skipped
};

ReadFile ReadMeetingFile(const std::string& path)
{
    ReadFile file;
    // A file changed in place while read is read once more.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        CMeeting meeting;
        const Result read = CMeetingFile::Read(path, meeting);
        if (!read)
        {
            const bool gone = read.GetFailure().kind == FailureKind::CannotOpen && !StateOf(path);
            file.outcome = gone ? ReadFile::Outcome::Gone : ReadFile::Outcome::Skipped;
            file.reason = read.GetFailure().Message();
            return file;
        }
        if (std::optional<std::vector<ItemRow>> rows = RowsOf(meeting))
        {
            file.outcome = ReadFile::Outcome::Indexed;
            file.title = meeting.GetTitle();
            file.start = MinuteNumber(meeting.GetStart());
            file.rows = std::move(*rows);
            return file;
        }
    }
    return file;
}

// Reads the files in order on a thread of its own, a few ahead of the one that writes the index, so that
// parsing and the index's writes overlap. Without a thread to be had, each file is read when asked for.
struct ReadAhead
{
    static constexpr std::size_t AHEAD = 4;

    ReadAhead(const std::vector<std::pair<std::string, FileState>>& toRead,
              const CMinutesLibrary::Progress& progressOf)
        : files(toRead), progress(progressOf)
    {
        try
        {
            thread = std::thread([this] { Run(); });
        }
        catch (const std::system_error&)
        {
        }
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        changed.notify_all();
        if (thread.joinable())
            thread.join();
    }

    // The next file, nothing when the progress stopped the reading; throws what reading it threw.
    std::optional<ReadFile> Next()
    {
        if (!thread.joinable())
            return Read(taken++);
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !ready.empty(); });
        Item item = std::move(ready.front());
        ready.pop_front();
        lock.unlock();
        changed.notify_all();
        if (item.error)
            std::rethrow_exception(item.error);
        return std::move(item.file);
    }

    std::optional<ReadFile> Read(std::size_t i)
    {
        if (progress && !progress({i, files.size(), files[i].first}))
            return std::nullopt;
        return ReadMeetingFile(files[i].first);
    }

    void Run()
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stop || ready.size() < AHEAD; });
                if (stop)
                    return;
            }
            Item item;
            try
            {
                item.file = Read(i);
            }
            catch (...)
            {
                item.error = std::current_exception();
            }
            const bool failed = item.error != nullptr || !item.file;
            {
                const std::lock_guard lock(mutex);
                ready.push_back(std::move(item));
            }
            changed.notify_all();
            if (failed)
                return;
        }
    }

    struct Item
    {
        std::optional<ReadFile> file;
        std::exception_ptr error;
    };
    const std::vector<std::pair<std::string, FileState>>& files;
    const CMinutesLibrary::Progress& progress;
    std::size_t taken = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Item> ready;
    bool stop = false;
    std::thread thread;
};

// The prepared statements of one refresh.
struct Writer
{
    explicit Writer(sqlite3* db)
        : dropTexts(db, "DELETE FROM texts WHERE rowid IN (SELECT i.id FROM items i JOIN meetings m "
                        "ON m.id = i.meeting WHERE m.path = ?1)"),
          dropActions(db, "DELETE FROM actions WHERE meeting IN (SELECT id FROM meetings WHERE path = ?1)"),
          dropItems(db, "DELETE FROM items WHERE meeting IN (SELECT id FROM meetings WHERE path = ?1)"),
          dropMeeting(db, "DELETE FROM meetings WHERE path = ?1"),
          dropSkipped(db, "DELETE FROM skipped WHERE path = ?1"),
          actionsOf(db, "SELECT title, assignee FROM actions WHERE meeting IN (SELECT id FROM meetings "
                        "WHERE path = ?1)"),
          unlist(db, "DELETE FROM register WHERE title = ?1 AND assignee = ?2"),
          // The newest copy, when it is unfinished, with the number of meetings held before it that left
          // it unfinished: a second file of the same meeting (a copy kept aside) is not a meeting more.
          list(db, "INSERT INTO register(title, assignee, meeting, position, due, earlier) "
                   "SELECT title, assignee, meeting, position, due, (SELECT count(DISTINCT a.start) "
                   "FROM actions a WHERE a.title = ?1 AND a.assignee = ?2 AND a.completed = 0 "
                   "AND a.start < newest.start) "
                   "FROM (SELECT title, assignee, meeting, position, due, completed, start FROM actions "
                   "WHERE title = ?1 AND assignee = ?2 "
                   "ORDER BY start DESC, meeting DESC, position DESC LIMIT 1) AS newest WHERE completed = 0"),
          addMeeting(db,
                     "INSERT INTO meetings(path, modified, size, title, start) VALUES(?1, ?2, ?3, ?4, ?5)"),
          addItem(db, "INSERT INTO items(meeting, position) VALUES(?1, ?2)"),
          addText(db, "INSERT INTO texts(rowid, title, speaker, description, discussion, attendees) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)"),
          addAction(db,
                    "INSERT INTO actions(item, meeting, start, position, title, assignee, due, completed) "
                    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          addSkipped(db, "INSERT INTO skipped(path, modified, size, reason) VALUES(?1, ?2, ?3, ?4)")
    {
    }

    void Drop(const std::string& path)
    {
        actionsOf.Bind(1, path);
        while (actionsOf.Step())
            m_changed.emplace(actionsOf.Text(0), actionsOf.Text(1));
        actionsOf.Reset();
        for (CSqlStatement* statement : {&dropTexts, &dropActions, &dropItems, &dropMeeting, &dropSkipped})
            statement->Bind(1, path).Run();
    }

    void Add(const std::string& path, const FileState& state, const ReadFile& file)
    {
        addMeeting.Bind(1, path).Bind(2, state.modified).Bind(3, state.size).Bind(4, file.title);
        const std::int64_t start = file.start;
        const std::vector<ItemRow>& rows = file.rows;
        const std::int64_t meetingId = addMeeting.Bind(5, start).Insert();
        for (std::size_t position = 0; position < rows.size(); ++position)
        {
            const ItemRow& row = rows[position];
            const std::int64_t itemId =
                addItem.Bind(1, meetingId).Bind(2, static_cast<std::int64_t>(position)).Insert();
            addText.Bind(1, itemId).Bind(2, row.title).Bind(3, row.speaker).Bind(4, row.description);
            addText.Bind(5, row.discussion).Bind(6, row.attendees).Run();
            if (row.action)
            {
                addAction.Bind(1, itemId).Bind(2, meetingId).Bind(3, start);
                addAction.Bind(4, static_cast<std::int64_t>(position))
                    .Bind(5, row.title)
                    .Bind(6, row.assignee);
                addAction.Bind(7, row.due).Bind(8, row.completed ? 1 : 0).Run();
                m_changed.emplace(row.title, row.assignee);
            }
        }
    }

    void Skip(const std::string& path, const FileState& state, const std::string& reason)
    {
        addSkipped.Bind(1, path).Bind(2, state.modified).Bind(3, state.size).Bind(4, reason).Run();
    }

    // Brings the register up to date for the actions added or dropped since the last call. Once per
    // transaction, after the rows: its statements open savepoints, at which the full-text table writes
    // out its pending terms.
    void ListChanged()
    {
        for (const auto& [title, assignee] : m_changed)
        {
            unlist.Bind(1, title).Bind(2, assignee).Run();
            list.Bind(1, title).Bind(2, assignee).Run();
        }
        m_changed.clear();
    }

    CSqlStatement dropTexts, dropActions, dropItems, dropMeeting, dropSkipped;
    CSqlStatement actionsOf, unlist, list;
    CSqlStatement addMeeting, addItem, addText, addAction, addSkipped;
    // Titles and assignees of the actions added or dropped.
    std::set<std::pair<std::string, std::string>> m_changed;
};

std::map<std::string, FileState> Known(sqlite3* db, const char* sql)
{
    std::map<std::string, FileState> known;
    CSqlStatement select(db, sql);
    while (select.Step())
        known.emplace(select.Text(0), FileState{select.Int(1), select.Int(2)});
    return known;
}

Failure IndexFailure(const std::string& what)
{
    return {FailureKind::CannotOpen, "The minutes library cannot be used.", APP_TITLE, MessageIcon::Warning,
            what};
}
} // namespace

std::string CMinutesLibrary::IndexPathFor(const std::vector<std::string>& folders)
{
    std::vector<std::string> roots;
    for (const std::string& folder : folders)
    {
        std::error_code error;
        roots.push_back(std::filesystem::absolute(folder, error).lexically_normal().string());
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::uint64_t hash = FNV1A_SEED;
    for (const std::string& root : roots)
        hash = Fnv1a(std::string_view(root.c_str(), root.size() + 1), hash);
    char name[40];
    std::snprintf(name, sizeof name, "folders-%016llx.sqlite", static_cast<unsigned long long>(hash));
    return (std::filesystem::path(DefaultIndexPath()).parent_path() / name).string();
}

std::string CMinutesLibrary::DefaultIndexPath()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache != nullptr && cache[0] == '/')
        folder = cache;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.cache";
    else
        folder = ".cache";
    return folder + "/quorvane/library.sqlite";
}

CMinutesLibrary::CMinutesLibrary(std::string indexPath) : m_indexPath(std::move(indexPath)) {}

CMinutesLibrary::~CMinutesLibrary() = default;

void CMinutesLibrary::Open()
{
    const std::filesystem::path folder = std::filesystem::path(m_indexPath).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::exists(folder, error))
    {
        std::filesystem::create_directories(folder, error);
        if (!error)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    try
    {
        m_db = std::make_unique<CSqliteDatabase>(m_indexPath);
        m_db->Exec(PRAGMAS);
        CSqlStatement version(m_db->Handle(), "PRAGMA user_version");
        version.Step();
        const std::int64_t layout = version.Int(0);
        version.Reset();
        if (layout == INDEX_LAYOUT)
            return;
        CSqlStatement tables(m_db->Handle(), "SELECT count(*) FROM sqlite_schema");
        tables.Step();
        if (layout == 0 && tables.Int(0) == 0)
        {
            m_db->Exec(SCHEMA);
            return;
        }
    }
    catch (const SqlError& e)
    {
        if (!e.IsDamage())
            throw;
    }
    Recreate();
}

void CMinutesLibrary::Recreate()
{
    m_db.reset();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((m_indexPath + suffix).c_str());
    m_db = std::make_unique<CSqliteDatabase>(m_indexPath);
    m_db->Exec(PRAGMAS);
    m_db->Exec(SCHEMA);
    m_rebuilt = true;
}

// Runs work against the open index; a damaged index is made anew and the work done once more.
template <class Work> auto CMinutesLibrary::Guarded(Work work) -> decltype(work())
{
    try
    {
        try
        {
            if (!m_db)
                Open();
            return work();
        }
        catch (const SqlError& e)
        {
            if (!e.IsDamage())
                throw;
            Recreate();
            return work();
        }
    }
    catch (const SqlError& e)
    {
        m_db.reset();
        return IndexFailure(std::string(e.what()) + " (" + m_indexPath + ")");
    }
    catch (const std::bad_alloc&)
    {
        return Failure{FailureKind::OutOfMemory, "Out of Memory", APP_TITLE};
    }
}

ResultOf<RefreshReport> CMinutesLibrary::Refresh(const std::vector<std::string>& folders,
                                                 const Progress& progress)
{
    m_rebuilt = false;
    return Guarded(
        [&]() -> ResultOf<RefreshReport>
        {
            sqlite3* db = m_db->Handle();
            RefreshReport report;
            const std::map<std::string, FileState> files = FindMeetingFiles(folders, report.skipped);
            const std::map<std::string, FileState> known =
                Known(db, "SELECT path, modified, size FROM meetings");
            const std::map<std::string, FileState> skipped =
                Known(db, "SELECT path, modified, size FROM skipped");

            Writer writer(db);
            std::vector<std::string> gone;
            for (const auto* table : {&known, &skipped})
                for (const auto& [path, state] : *table)
                    if (!files.contains(path))
                        gone.push_back(path);
            std::vector<std::pair<std::string, FileState>> toRead;
            for (const auto& [path, state] : files)
            {
                const auto indexed = known.find(path);
                const auto passed = skipped.find(path);
                if ((indexed == known.end() || !(indexed->second == state)) &&
                    (passed == skipped.end() || !(passed->second == state)))
                    toRead.emplace_back(path, state);
            }

            ReadAhead reader(toRead, progress);
            // A first build waited on the disk at every commit and checkpoint, a sixth to a third of its
            // time. The index is a cache, and one that a crash of the system leaves damaged is made anew, so
            // the first build leaves the writing to the system and syncs once, at its end.
            const bool firstBuild = known.empty() && skipped.empty() && !toRead.empty();
            if (firstBuild)
                m_db->Exec("PRAGMA synchronous = OFF");
            try
            {
                m_db->Exec("BEGIN IMMEDIATE");
                for (const std::string& path : gone)
                    writer.Drop(path);
                report.dropped = gone.size();
                for (std::size_t i = 0; i < toRead.size(); ++i)
                {
                    const auto& [path, state] = toRead[i];
                    const std::optional<ReadFile> file = reader.Next();
                    if (!file)
                        break;
                    if (i > 0 && i % FILES_PER_TRANSACTION == 0)
                    {
                        writer.ListChanged();
                        m_db->Exec("COMMIT; BEGIN IMMEDIATE");
                    }
                    // Only what the index holds is dropped: each DELETE opens a savepoint, at which the
                    // full-text table writes its pending terms out as a new segment, which a first build
                    // would otherwise pay for every file.
                    if (known.contains(path) || skipped.contains(path))
                        writer.Drop(path);
                    if (file->outcome == ReadFile::Outcome::Indexed)
                        writer.Add(path, state, *file);
                    else if (file->outcome == ReadFile::Outcome::Skipped)
                        writer.Skip(path, state, file->reason);
                    ++report.read;
                }
                writer.ListChanged();
                m_db->Exec("COMMIT");
            }
            catch (...)
            {
                if (sqlite3_get_autocommit(db) == 0)
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                if (firstBuild)
                    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
                throw;
            }
            if (firstBuild)
                m_db->Exec("PRAGMA synchronous = NORMAL; PRAGMA wal_checkpoint(PASSIVE)");

            CSqlStatement count(db, "SELECT count(*) FROM meetings");
            count.Step();
            report.meetings = static_cast<std::size_t>(count.Int(0));
            CSqlStatement named(db, "SELECT path, reason FROM skipped ORDER BY path");
            while (named.Step())
                report.skipped.push_back({named.Text(0), named.Text(1)});
            report.rebuilt = m_rebuilt;
            return report;
        });
}

ResultOf<std::vector<OpenAction>> CMinutesLibrary::OpenActions(const DateTime& today)
{
    return Guarded(
        [&]() -> ResultOf<std::vector<OpenAction>>
        {
            // The refresh keeps the register: each action (title and assignees) once, from its newest
            // meeting, with the number of earlier copies left unfinished. The rows are sorted here: the
            // database's sorter carried every column of every row through a temporary tree, several times
            // what reading them costs.
            CSqlStatement select(m_db->Handle(), R"(
            SELECT r.title, r.assignee, r.due, m.title, m.start, m.path, r.position, r.earlier
            FROM register r JOIN meetings m ON m.id = r.meeting)");
            struct Listed
            {
                std::int64_t due;
                std::int64_t start;
                OpenAction action;
            };
            std::vector<Listed> listed;
            CActionItem probe(nullptr);
            while (select.Step())
            {
                Listed row{select.Int(2), select.Int(4), {}};
                OpenAction& action = row.action;
                action.title = select.Text(0);
                action.assignees = select.Text(1);
                action.due = FromDayNumber(row.due);
                action.meetingTitle = select.Text(3);
                action.meetingStart = FromMinuteNumber(row.start);
                action.meetingPath = select.Text(5);
                action.itemPosition = static_cast<int>(select.Int(6));
                action.rolledOver = static_cast<int>(select.Int(7));
                probe.SetDue(action.due);
                action.overdue = probe.IsOverdue(today);
                listed.push_back(std::move(row));
            }
            std::sort(listed.begin(), listed.end(),
                      [](const Listed& a, const Listed& b)
                      {
                          return std::tie(a.due, a.start, a.action.meetingPath, a.action.itemPosition) <
                                 std::tie(b.due, b.start, b.action.meetingPath, b.action.itemPosition);
                      });
            std::vector<OpenAction> actions;
            actions.reserve(listed.size());
            for (Listed& row : listed)
                actions.push_back(std::move(row.action));
            return actions;
        });
}

ResultOf<SearchHits> CMinutesLibrary::Search(const std::string& words, std::size_t limit)
{
    const std::string query = SearchQuery(words);
    if (query.empty())
        return Failure{FailureKind::Invalid, "Type the words to find.", APP_TITLE};
    return Guarded(
        [&]() -> ResultOf<SearchHits>
        {
            // The query text is a bound parameter; SearchQuery makes every word a plain term.
            // The full-text table ranks the rows itself and hands them out best first, so the snippets
            // are made for the rows within the limit only, in the one pass over the matches.
            CSqlStatement select(m_db->Handle(), R"(
            SELECT m.title, m.start, m.path, texts.title, i.position,
                   snippet(texts, -1, char(1), char(2), char(8230), 16)
            FROM texts JOIN items i ON i.id = texts.rowid JOIN meetings m ON m.id = i.meeting
            WHERE texts MATCH ?1 ORDER BY rank LIMIT ?2)");
            // One row more than the limit tells whether there are more.
            select.Bind(1, query).Bind(2, static_cast<std::int64_t>(limit) + 1);
            SearchHits found;
            std::vector<SearchHit>& hits = found.best;
            while (select.Step())
            {
                SearchHit hit;
                hit.meetingTitle = select.Text(0);
                hit.meetingStart = FromMinuteNumber(select.Int(1));
                hit.meetingPath = select.Text(2);
                hit.itemTitle = select.Text(3);
                hit.itemPosition = static_cast<int>(select.Int(4));
                hit.snippet = select.Text(5);
                hits.push_back(std::move(hit));
            }
            found.more = hits.size() > limit;
            if (found.more)
                hits.pop_back();
            return found;
        });
}
} // namespace quorvane
