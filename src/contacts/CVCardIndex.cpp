/*
 * Keeps a folder's parsed cards in memory and uses inotify to decide when to look at the files
 * again. Refresh asks Changed and, if needed, runs Scan, which renews the watch, reuses the
 * entries of unchanged files and reads the others. m_files is the source from which Rebuild
 * derives m_cards and m_keys, so positions and references into Cards() hold only until a Refresh
 * that rebuilds.
 */
#include "contacts/CVCardIndex.h"

#include "contacts/CVCardReader.h"
#include "messaging/Utf8Text.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace quorvane
{
namespace
{
const char* const INDEXED[] = {"FullName", "FirstName", "LastName", "Email1Address"};

constexpr std::uint32_t WATCHED = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                  IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
} // namespace

CVCardIndex::CVCardIndex(std::string folder) : m_folder(std::move(folder)) {}

CVCardIndex::~CVCardIndex()
{
    if (m_watch >= 0)
        close(m_watch);
}

std::shared_ptr<CVCardIndex> CVCardIndex::ForFolder(const std::string& folder)
{
    static std::mutex lock;
    // Weak pointers let an index go with its last user. The key is the path as written, so two
    // spellings of one folder get two indexes.
    static std::map<std::string, std::weak_ptr<CVCardIndex>> indexes;
    const std::scoped_lock locked(lock);
    std::erase_if(indexes, [](const auto& entry) { return entry.second.expired(); });
    std::shared_ptr<CVCardIndex> index = indexes[folder].lock();
    if (!index)
    {
        index = std::make_shared<CVCardIndex>(folder);
        indexes[folder] = index;
    }
    return index;
}

bool CVCardIndex::IsIndexed(const std::string& property)
{
    return std::ranges::find(INDEXED, property) != std::end(INDEXED);
}

// Whether the watch reported anything since the last call; a watch that was lost counts as a change and
// is set up again by the scan.
bool CVCardIndex::Changed()
{
    if (m_watch < 0)
        return true;
    bool changed = false;
    alignas(inotify_event) char buffer[4096];
    for (;;)
    {
        // The descriptor is non-blocking, so the loop drains the queue and ends once nothing is
        // waiting; events left behind would cause a needless scan at the next refresh.
        const ssize_t size = read(m_watch, buffer, sizeof buffer);
        if (size <= 0)
            break;
        changed = true;
        for (ssize_t at = 0; at < size;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // After these events the watch no longer covers everything: the queue overflowed, or a
            // watched folder was removed or moved. Closing the descriptor makes Watch start
            // afresh.
            if (event->mask & (IN_IGNORED | IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF))
            {
                close(m_watch);
                m_watch = -1;
                return true;
            }
            // Events vary in length: a fixed header followed by len bytes of name.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return changed;
}

void CVCardIndex::Watch()
{
    if (m_watch < 0)
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch < 0)
        return;
    // Adding a folder that is already watched just renews its watch, so repeating this at every
    // scan picks up new subfolders.
    const auto add = [this](const std::filesystem::path& folder)
    { return inotify_add_watch(m_watch, folder.c_str(), WATCHED) >= 0; };
    bool watched = add(m_folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder, error))
        if (entry.is_directory(error))
            watched = add(entry.path()) && watched;
    // A partial watch would miss changes, so one failure drops it all and every refresh scans
    // until watching succeeds. This also covers a folder that does not exist yet.
    if (!watched)
    {
        close(m_watch);
        m_watch = -1;
    }
}

void CVCardIndex::Refresh()
{
    if (m_scanned && !Changed())
        return;
    Scan();
}

void CVCardIndex::Scan()
{
    // Watching starts before the listing, so a change made while the files are read is seen next time.
    Watch();
    m_scanned = true;
    bool changed = false;
    std::map<std::string, File> files;
    for (const std::string& path : CVCardReader::FolderFiles(m_folder))
    {
        std::error_code error;
        const auto modified = std::filesystem::last_write_time(path, error);
        const std::uintmax_t size = error ? 0 : std::filesystem::file_size(path, error);
        const auto known = m_files.find(path);
        // A file whose time or size could not be queried never counts as unchanged and is read
        // again.
        if (known != m_files.end() && !error && known->second.modified == modified &&
            known->second.size == size)
        {
            // The moved entry keeps its failure and told flag, so an unchanged unreadable file is
            // neither read nor reported again.
            files.emplace(path, std::move(known->second));
            continue;
        }
        changed = true;
        File file{modified, size, {}, std::nullopt, false};
        ResultOf<std::vector<ContactCard>> read = CVCardReader::ReadFile(path);
        if (read)
            file.cards = std::move(read).Value();
        else
            file.failure = read.GetFailure();
        files.emplace(path, std::move(file));
    }
    // A removed file shows only in the count: going from a, b to a gives 1 against 2. If b is
    // replaced by c, the count stays equal, but c was unknown and has already set changed.
    changed = changed || files.size() != m_files.size();
    m_files = std::move(files);
    if (changed)
        Rebuild();
}

void CVCardIndex::Rebuild()
{
    m_cards.clear();
    m_keys.clear();
    for (const auto& [path, file] : m_files)
        m_cards.insert(m_cards.end(), file.cards.begin(), file.cards.end());
    for (const char* property : INDEXED)
    {
        Keys& keys = m_keys[property];
        // Positions are inserted in ascending order and a multimap keeps equal keys in that order,
        // which is why Equal needs no sort.
        for (std::size_t i = 0; i < m_cards.size(); ++i)
            keys.emplace(FoldCase(m_cards[i].Get(property)), i);
    }
}

const CVCardIndex::Keys* CVCardIndex::KeysOf(const std::string& property) const
{
    const auto found = m_keys.find(property);
    return found == m_keys.end() ? nullptr : &found->second;
}

std::vector<std::size_t> CVCardIndex::Equal(const std::string& property, std::string_view text) const
{
    std::vector<std::size_t> found;
    if (const Keys* keys = KeysOf(property))
    {
        const auto [first, last] = keys->equal_range(FoldCase(text));
        for (auto at = first; at != last; ++at)
            found.push_back(at->second);
    }
    return found;
}

std::vector<std::size_t> CVCardIndex::StartingWith(const std::string& property, std::string_view text) const
{
    std::vector<std::size_t> found;
    const Keys* keys = KeysOf(property);
    const std::string prefix = FoldCase(text);
    // Each key begins with an empty prefix, so an empty text is made to match nothing instead of
    // the whole folder.
    if (keys && !prefix.empty())
    {
        // Keys sharing a prefix are neighbours. For "an", the walk takes "ann" at 5 and "anna" at
        // 2 and stops at "bob"; the sort then gives 2, 5.
        for (auto at = keys->lower_bound(prefix); at != keys->end() && at->first.starts_with(prefix); ++at)
            found.push_back(at->second);
        std::ranges::sort(found);
    }
    return found;
}

std::vector<Failure> CVCardIndex::TakeUnreadable()
{
    std::vector<Failure> failures;
    for (auto& [path, file] : m_files)
        if (file.failure && !file.told)
        {
            failures.push_back(*file.failure);
            file.told = true;
        }
    return failures;
}
} // namespace quorvane
