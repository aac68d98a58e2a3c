#pragma once

namespace quorvane
{
// Every command of the menus, accelerators and toolbar, by the id it has always had.
enum class CommandId
{
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileSend = 57612,
    RecentFile1 = 57616, // the recent files follow one after the other
    RecentFileLast = 57631,
    AppExit = 57665,
    AppAbout = 57664,
    Help = 57670,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditPasteSpecial = 57639,
    EditUndo = 57643,
    WindowSplit = 57653,
    NextPane = 57680,
    PrevPane = 57681,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    Escape = 32768,
    AddAgenda = 32771,
    AddSubItem = 32772,
    AddAction = 32773,
    Customize = 32774,
    FormatBold = 32781,
    FormatItalic = 32782,
    FormatUnderline = 32783,
    FormatColor = 32784,
    AlignLeft = 32785,
    AlignCenter = 32786,
    AlignRight = 32787,
    FormatFont = 32790,
    ExportRtf = 32794,
    Promote = 32796,
    Demote = 32797,
    ExportFont = 32800,
    ExportPdf = 32801,
    ExportOdt = 32802,
    ExportHtml = 32803,
    ExportMarkdown = 32804,
    OpenActions = 32805,
    FindInMeetings = 32806,
    Options = 32807,
    AgendaTimer = 32810
};
} // namespace quorvane
