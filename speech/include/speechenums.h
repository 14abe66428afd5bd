#pragma once

// Which events a voice raises (SpeechVoiceEvents).
enum SpeechVoiceEvents {
    SVEStartInputStream = 2,
    SVEEndInputStream = 4,
    SVEVoiceChange = 8,
    SVEBookmark = 16,
    SVEWordBoundary = 32,
    SVEPhoneme = 64,
    SVESentenceBoundary = 128,
    SVEViseme = 256,
    SVEAudioLevel = 512,
    SVEPrivate = 32768,
    SVEAllEvents = 33790
};

// How Speak works (SpeechVoiceSpeakFlags).
enum SpeechVoiceSpeakFlags {
    SVSFDefault = 0,  // returns when the whole text has been spoken or rendered
    SVSFlagsAsync = 1 // returns at once; the text is queued behind what is playing
};

// The audio format of a file stream.
enum SpeechAudioFormatType {
    SAFT44kHz16BitMono = 34
};

enum SpeechStreamFileMode {
    SSFMCreateForWrite = 3
};
