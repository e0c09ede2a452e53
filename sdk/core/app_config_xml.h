#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Plumkin {

// Builds a small XML document as text, escaping every text it is given, so that content from a
// download can never change the document's structure. Element names are the program's own.
class XmlWriter {
 public:
  // The declaration: <?xml version="1.0" encoding="utf-8"?>
  void Declaration();
  void StartElement(std::string_view name);
  // Escaped character data inside the open element.
  void Text(std::string_view text);
  // Closes the innermost open element.
  void EndElement();
  // Closes whatever is still open and gives the document.
  std::string Finish();

  // &, <, >, " and ' as entities; tab, line feed and carriage return as character references;
  // characters XML cannot carry at all (other control characters, U+FFFE, U+FFFF, broken UTF-8)
  // as U+FFFD.
  static std::string Escape(std::string_view text);

 private:
  std::string out_;
  std::vector<std::string> open_;
};

}  // namespace Plumkin
