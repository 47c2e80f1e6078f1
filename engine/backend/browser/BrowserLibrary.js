// JavaScript the program links (emcc --js-library): the runtime helpers SDL's
// browser audio calls but does not pull in by itself.
mergeInto(LibraryManager.library, {
  skyhunt_link_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  skyhunt_link_audio_helpers: function () {},
});
