"""Prints what an ODT file holds as JSON: its mimetype, the text of its paragraphs and headings, and the
texts of its bold and italic spans."""
import json
import sys
import xml.etree.ElementTree as ET
import zipfile

STYLE = "{urn:oasis:names:tc:opendocument:xmlns:style:1.0}"
FO = "{urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"


def text_of(element):
    parts = [element.text or ""]
    for child in element:
        if child.tag in (TEXT + "s", TEXT + "tab", TEXT + "line-break"):
            parts.append(" ")
        else:
            parts.append(text_of(child))
        parts.append(child.tail or "")
    return "".join(parts)


def is_bold(weight):
    return weight == "bold" or (weight or "").isdigit() and int(weight) >= 600


with zipfile.ZipFile(sys.argv[1]) as odt:
    mimetype = odt.read("mimetype").decode()
    root = ET.fromstring(odt.read("content.xml"))
bold, italic = set(), set()
for style in root.iter(STYLE + "style"):
    for properties in style.iter(STYLE + "text-properties"):
        if is_bold(properties.get(FO + "font-weight")):
            bold.add(style.get(STYLE + "name"))
        if properties.get(FO + "font-style") == "italic":
            italic.add(style.get(STYLE + "name"))
spans = list(root.iter(TEXT + "span"))
print(json.dumps({
    "mimetype": mimetype,
    "text": "\n".join(text_of(p) for p in root.iter() if p.tag in (TEXT + "p", TEXT + "h")),
    "bold": [text_of(s) for s in spans if s.get(TEXT + "style-name") in bold],
    "italic": [text_of(s) for s in spans if s.get(TEXT + "style-name") in italic],
}))
