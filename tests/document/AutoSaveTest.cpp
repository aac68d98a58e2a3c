/*
 * Checks which automatic saves a later start is offered. Each test lets one CAutoSave write its
 * save and then destroys it, which leaves the private folder as a crash would. New CAutoSave
 * objects on the same folder then play the starts that follow, and the tests compare what
 * OfferRecovery hands to its callback and how many files remain.
 */
#include "DocumentFixture.h"
#include "document/CAutoSave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
namespace
{
using Choice = CAutoSave::Choice;

class AutoSave : public DocumentFixture
{
protected:
    // The automatic saves that a start offers, answered with choice.
    static std::vector<std::string> Offered(CAutoSave& service, Choice choice)
    {
        std::vector<std::string> offered;
        service.OfferRecovery(
            [&offered, choice](const CAutoSave::Copy& copy)
            {
                offered.push_back(copy.source);
                return choice;
            });
        return offered;
    }

    std::size_t FilesInPrivateFolder() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(PrivateFolder()))
            ++count;
        return count;
    }
};
} // namespace

TEST_F(AutoSave, OnlyEndedCopiesAreOfferedLaterWaitsAndDiscardedNeverComesBack)
{
    Start();
    const std::string path = OpenSample();
    // Dated five minutes back so that the file is clearly older than the save made below.
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    doc->OnAddAgendaItem(); // a change the file lacks
    auto running = std::make_unique<CAutoSave>(*doc, user, *this);
    running->Save();
    {
        CAutoSave other(*doc, user, *this);
        EXPECT_TRUE(Offered(other, Choice::Discard).empty()) << "its copy still runs";
    }
    running.reset(); // ends as a crash leaves it: the save and its record stay, nobody holds the lock

    CAutoSave next(*doc, user, *this);
    EXPECT_EQ(Offered(next, Choice::Later), std::vector<std::string>{path});
    CAutoSave again(*doc, user, *this);
    // Later kept the files, so the same path is offered a second time; Discard then empties the
    // folder and leaves nothing for the last service.
    EXPECT_EQ(Offered(again, Choice::Discard), std::vector<std::string>{path});
    EXPECT_EQ(FilesInPrivateFolder(), 0u);
    CAutoSave last(*doc, user, *this);
    EXPECT_TRUE(Offered(last, Choice::Recover).empty());
}

TEST_F(AutoSave, NothingIsOfferedWhenTheFileHasCaughtUp)
{
    Start();
    OpenSample();
    auto crashed = std::make_unique<CAutoSave>(*doc, user, *this);
    crashed->Save();
    crashed.reset();
    // Shows that files were really left behind, so that the zero below means deletion and not that
    // none were written.
    ASSERT_GT(FilesInPrivateFolder(), 0u);
    CAutoSave next(*doc, user, *this);
    EXPECT_TRUE(Offered(next, Choice::Recover).empty());
    EXPECT_EQ(FilesInPrivateFolder(), 0u) << "a save the file has caught up with is deleted";
}
} // namespace quorvane
