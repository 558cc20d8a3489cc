#pragma once
// LanguageFileReader: a language file of the usual shape read in one pass over its text where it lies,
// so that the language table loads without the event reader's copy of the text and its records:
//
//   [byte-order mark] [<?xml version="1.0" encoding="utf-8"?>] <Root> <Text a="..." b="..."/> ... </Root>
//
// with white space between the tags, either quote around the values, and the declaration the event
// reader's one-pass reader takes (XmlBytes::DeclarationEnd). Anything else makes it decline, and the
// caller reads the text with the event reader, which gives the same texts for every text this reader
// takes: another declaration, a comment, a processing instruction, character data, a document type,
// attributes on the root, a root named Text, another element or one inside a Text, a Text of other
// than two attributes or with two of the same name, white space around '=', a '<' or a NUL byte in a
// value, any byte past the root's end but white space.
//
// Invariants:
// - Each Text element's first and second attribute values are handed on in document order, read as the
//   event reader reads them: entities, character references, tabs and line ends of a value decoded
//   (XmlValueDecoder) into the reader's buffers; a value with none is the text's own bytes.
// - A value is `padded` when it lies in the text between its quotes with TextCleaner::c_InPlaceAfter
//   readable bytes from its end: then it may be cleaned where it lies.
// Ownership: the views handed on point into the text or the reader's buffers: valid during the call.
// Failures: Read returns false at the first thing it declines, having handed on the texts before it,
// which the caller then drops. An exception thrown by the sink reaches the caller.

#include <string>
#include <string_view>

namespace RQTools {

class LanguageFileReader {
 public:
  class Sink {
   public:
    virtual void OnText(std::string_view id, std::string_view text, bool padded) = 0;

   protected:
    Sink() = default;
    Sink(const Sink&) = default;
    Sink& operator=(const Sink&) = default;
    ~Sink() = default;
  };

  // Hands the texts of `file` to `sink` and gives true, or false as soon as the file is of another shape.
  // A string: the NUL byte after its end stops each step that reads a byte at a time.
  bool Read(const std::string& file, Sink& sink);

 private:
  std::string m_Id;    // an id that needed decoding
  std::string m_Text;  // a text that needed decoding
};

}  // namespace RQTools
