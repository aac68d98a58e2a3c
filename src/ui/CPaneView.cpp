/*
 * Registers the pane with the document on construction and unregisters it on destruction.
 */
#include "ui/CPaneView.h"

#include "document/CVexdalDoc.h"

namespace quorvane
{
CPaneView::CPaneView(CVexdalDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    m_doc.AddView(this);
}

CPaneView::~CPaneView()
{
    m_doc.RemoveView(this);
}
} // namespace quorvane
