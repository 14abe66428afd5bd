<?xml version="1.0"?>
<!DOCTYPE lexicon [ <!ENTITY e "x"> ]>
<lexicon><lexeme><grapheme>a</grapheme><alias>&e;</alias></lexeme></lexicon>
