<?xml version="1.0"?>
<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon" alphabet="x-sampa">
  <meta name="x" content="y"/>
  <lexeme><grapheme>colour</grapheme><grapheme>color</grapheme><phoneme>"kVl@`</phoneme></lexeme>
  <lexeme><grapheme>St.</grapheme><alias>Saint</alias><alias prefer="true">Street</alias></lexeme>
  <lexeme><grapheme>Ich</grapheme><phoneme alphabet="ipa">ɪç</phoneme></lexeme>
</lexicon>
