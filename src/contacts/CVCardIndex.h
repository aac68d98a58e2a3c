#pragma once

#include "contacts/ContactCard.h"
#include "model/Result.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
// The cards of a vCard folder kept in memory, with their names and first addresses case folded for
// look-ups. Refresh reads again only the files whose modification time or size changed (the folder is
// watched, so an unchanged folder costs no file-system calls), which keeps a Find in a large folder about
// as fast as a look-up in a map.
class CVCardIndex
{
public:
    explicit CVCardIndex(std::string folder);
    ~CVCardIndex();
    CVCardIndex(const CVCardIndex&) = delete;
    CVCardIndex& operator=(const CVCardIndex&) = delete;

    // The one index of that folder in this program, so the contacts folder and the address book share it.
    static std::shared_ptr<CVCardIndex> ForFolder(const std::string& folder);

    void Refresh();
    // In the order of the files' names and of the cards in each file.
    const std::vector<ContactCard>& Cards() const { return m_cards; }

    // Whether the property's values are indexed: FullName, FirstName, LastName, Email1Address.
    static bool IsIndexed(const std::string& property);
    // The positions in Cards(), ascending, of the cards whose indexed property equals the text, or begins
    // with it, without regard to case.
    std::vector<std::size_t> Equal(const std::string& property, std::string_view text) const;
    std::vector<std::size_t> StartingWith(const std::string& property, std::string_view text) const;

    // The files found unreadable since the last call, each with its reason. A file is named once, and
    // again only after it changed and still cannot be read.
    std::vector<Failure> TakeUnreadable();

private:
    struct File
    {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::vector<ContactCard> cards;
        std::optional<Failure> failure;
        bool told = false;
    };
    using Keys = std::multimap<std::string, std::size_t>;

    bool Changed();
    void Watch();
    void Scan();
    void Rebuild();
    const Keys* KeysOf(const std::string& property) const;

    std::string m_folder;
    std::map<std::string, File> m_files; // by path
    std::vector<ContactCard> m_cards;
    std::map<std::string, Keys> m_keys; // by property: folded value to position in m_cards
    int m_watch = -1;                   // inotify descriptor; none: scan at every refresh
    bool m_scanned = false;
};
} // namespace quorvane
