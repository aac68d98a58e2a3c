#pragma once

namespace quorvane
{
// What a control word means to the reader; words of one meaning share a keyword (\ul and \uldb both
// underline).
enum class RtfKeyword : int
{
    Unknown,
    Skip,      // a destination whose content is never shown
    Container, // a group that holds shown content, such as a field's result
    Ansicpg,
    Mac, // the document is in the Mac Roman code page
    Deff,
    Uc,
    U,
    Fonttbl,
    Colortbl,
    Listtable,
    Listoverridetable,
    Pict,
    Object,
    Result,
    Shape,         // \shp: a drawing object placed on the page, such as a floating picture
    ShapeInstance, // \shpinst: its properties
    ShapeProperty, // \sp
    ShapeName,     // \sn
    ShapeValue,    // \sv
    ShapeResult,   // \shprslt: what stands for it in readers that do not know shapes
    Pn,
    PnText,
    Tx,
    Font,
    Fcharset,
    Fs,
    Red,
    Green,
    Blue,
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Super,
    Sub,
    NoSuperSub,
    Color,
    Background,
    Pard,
    Par,
    Sect, // a section ends, and with it the paragraph when one is open
    Line,
    Tab,
    Page,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Sb,
    Sa,
    Sl,
    SlMult,
    PnBullet,
    PnBody,
    PnContinue,
    PnLevel,
    PnDecimal,
    PnUpperLetter,
    PnLowerLetter,
    PnUpperRoman,
    PnLowerRoman,
    Ls,
    Ilvl,
    List,
    ListLevel,
    LevelNfc,
    ListId,
    ListOverride,
    BorderTop,
    BorderBottom,
    BorderOther,
    BorderNone,
    PngBlip,
    JpegBlip,
    Dib,
    Wmf,
    OtherBlip,
    Picw,
    Pich,
    Picwgoal,
    Pichgoal,
    Picscalex,
    Picscaley,
    Bin,
    Objw,
    Objh,
    Trowd,
    Cellx,
    Intbl,
    Cell,
    Row,
    Character, // a word that stands for one character, such as \emdash
};
} // namespace quorvane
