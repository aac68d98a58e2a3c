#include "library/SearchQuery.h"

#include <sstream>

namespace quorvane
{
std::string SearchQuery(const std::string& words)
{
    std::istringstream in(words);
    std::string query;
    for (std::string word; in >> word;)
    {
        const bool prefix = word.size() > 1 && word.back() == '*';
        if (prefix)
            word.pop_back();
        if (!query.empty())
            query += ' ';
        // A string in double quotes is one term to FTS5, whatever it holds; a quote is doubled.
        query += '"';
        for (const char c : word)
            query += c == '"' ? std::string("\"\"") : std::string(1, c);
        query += '"';
        if (prefix)
            query += '*';
    }
    return query;
}
} // namespace quorvane
