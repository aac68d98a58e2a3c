#pragma once

#include "ProgramOutput.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane
{
// quorvane-convert run with its own settings and private temporary folder in a scratch folder, without a
// display (the subcommands that read rich text choose their platform themselves).
class ConvertFixture : public ::testing::Test
{
protected:
    ConvertFixture()
    {
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        setenv("LC_ALL", "C", 1);
        std::filesystem::create_directory(m_folder / "runtime");
        std::filesystem::permissions(m_folder / "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (m_folder / "runtime").c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }

    static ProgramOutput Convert(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {QUORVANE_CONVERT};
        argv.insert(argv.end(), args.begin(), args.end());
        return ProgramOutput::Run(argv);
    }

    static std::string Data(const std::string& name) { return std::string(QUORVANE_TEST_DATA) + "/" + name; }

    ScratchFolder m_folder;
};
} // namespace quorvane
