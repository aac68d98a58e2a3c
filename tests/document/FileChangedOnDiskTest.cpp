#include "DocumentFixture.h"
#include "document/FileStamp.h"

#include <functional>
#include <unistd.h>

namespace quorvane
{
// Another program changes the meeting file while it is open here: the user hears of it once, chooses the
// version, and a save never replaces the other program's version unasked.
class FileChangedOnDisk : public DocumentFixture
{
protected:
    // The ways another program changes the file: saved the safe way (a new file takes the name), or
    // rewritten in place at the same size with its modification time put back.
    static std::vector<std::pair<std::string, std::function<void(const std::string&)>>> Changes()
    {
        return {{"replaced",
                 [](const std::string& path)
                 {
                     std::unique_ptr<CMeeting> other = SampleMeeting();
                     other->SetTitle("Other program's");
                     ASSERT_TRUE(CMeetingFile::Write(path, *other, CAtomicFileWriter::Links::Follow).Ok());
                 }},
                {"in place", [](const std::string& path)
                 {
                     std::string bytes = FileBytes(path);
                     const std::size_t title =
                         bytes.find_first_of("WV"); // "Weekly" becomes "Veekly" and back
                     bytes[title] = bytes[title] == 'W' ? 'V' : 'W';
                     RewriteInPlaceKeepingTime(path, bytes);
                 }}};
    }
};

TEST_F(FileChangedOnDisk, ASaveOverTheChangedFileAsksFirst)
{
    Start();
    for (const auto& [name, change] : Changes())
    {
        SCOPED_TRACE(name);
        const std::string path = OpenSample();
        doc->OnAddAgendaItem();
        change(path);
        const std::string theirs = FileBytes(path);

        user.answers.push_back(IUserInteraction::Answer::No);
        EXPECT_FALSE(doc->OnFileSave());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text,
                  "weekly.met was changed on the disk by another program since Quorvane "
                  "read or saved it.\n\nReplace it with the version open here?");
        EXPECT_EQ(FileBytes(path), theirs);
        EXPECT_TRUE(doc->IsModified());

        user.answers.push_back(IUserInteraction::Answer::Yes);
        EXPECT_TRUE(doc->OnFileSave());
        EXPECT_EQ(ReadMeeting(path)->GetAgendaItems().size(), 3u);
        // Saved here: the file is as this window left it, nothing to ask.
        EXPECT_TRUE(doc->OnFileSave());
        EXPECT_EQ(user.messages.size(), 2u);
        user.messages.clear();
    }
}

TEST_F(FileChangedOnDisk, TheUserIsToldOnceAndKeepsOrReloads)
{
    Start();
    for (const auto& [name, change] : Changes())
    {
        SCOPED_TRACE(name);
        const std::string path = OpenSample();
        EXPECT_TRUE(doc->OnFileChangedOnDisk()); // a notice without a change says nothing
        EXPECT_TRUE(user.messages.empty());

        // Keep: the meeting stays as it is, and the next notices say nothing more.
        doc->OnAddAgendaItem();
        change(path);
        user.choices.push_back(1);
        EXPECT_TRUE(doc->OnFileChangedOnDisk());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text,
                  "weekly.met was changed on the disk by another program.\n\nReload it "
                  "and lose the changes made here, or keep the version open here?");
        EXPECT_EQ(user.defaultButtons.back(), 1u) << "Enter keeps the changes made here";
        EXPECT_EQ(doc->GetMeeting()->GetAgendaItems().size(), 3u);
        EXPECT_TRUE(doc->IsModified());
        change(path);
        EXPECT_TRUE(doc->OnFileChangedOnDisk());
        EXPECT_EQ(user.messages.size(), 1u);

        // Reload: the other program's version is open, unchanged, and saving it asks nothing.
        doc->SetModifiedFlag(false);
        OpenSample();
        change(path);
        user.messages.clear();
        user.choices.push_back(0);
        EXPECT_TRUE(doc->OnFileChangedOnDisk());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text,
                  "weekly.met was changed on the disk by another program.\n\nReload it, or keep the version "
                  "open here?");
        EXPECT_EQ(doc->GetMeeting()->GetTitle(), ReadMeeting(path)->GetTitle());
        EXPECT_NE(doc->GetMeeting()->GetTitle(), "Weekly");
        EXPECT_FALSE(doc->IsModified());
        EXPECT_TRUE(doc->OnFileSave());
        EXPECT_EQ(user.messages.size(), 1u);
        user.messages.clear();
    }
}

// The digest decides when only a file's change time moved: the same bytes give the same digest however
// the file is read in pieces, and any one byte changed anywhere, or one more byte, gives another.
TEST(FileDigest, TellsEveryChangeOfTheContentAndNothingElse)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quorvane-digest-" + std::to_string(getpid()) + ".bin"))
            .string();
    const auto digestOf = [&path](const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return FileStamp::Digest(path);
    };
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(31), std::size_t(32),
                                   std::size_t(33), std::size_t(1 << 20) + 17, std::size_t(3 << 20) + 40})
    {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        const std::optional<std::uint64_t> digest = digestOf(bytes);
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(digestOf(bytes), digest);
        EXPECT_NE(digestOf(bytes + '\0'), digest);
        for (const std::size_t at : {std::size_t(0), size / 2, size - size % 32, size - 1})
        {
            if (at >= size)
                continue;
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ 1);
            EXPECT_NE(digestOf(changed), digest) << "byte " << at;
        }
    }
    std::filesystem::remove(path);
}
} // namespace quorvane
