// The phone's side of the page, linked in front of the game's script. SDL plays the game's
// sound through a WebAudio context that browsers hold suspended until the player's first
// gesture: that gesture wakes it, and from then on it sleeps while the page is hidden (music and
// clips stop where they are) and wakes when the page is shown again.
var JuiceYardDevice = (function () {
  let touched = false;
  let analyser = null;
  let samples = null;

  const sdl = () => (typeof Module !== "undefined" && Module.SDL2) || null;
  const context = () => (sdl() && sdl().audioContext) || null;
  const shown = () => document.visibilityState !== "hidden";

  function wake() {
    const audio = context();
    // Safari's "interrupted" (a call, another app's sound) wakes the same way as "suspended".
    if (!audio || !touched || !shown() || audio.state === "running" || audio.state === "closed") return;
    audio.resume().catch((error) => console.warn("juiceyard: the sound did not resume (" + error + ")"));
  }

  function sleep() {
    const audio = context();
    if (audio && audio.state === "running") audio.suspend().catch(() => {});
  }

  // Capture, so the canvas's own handlers cannot keep the gesture from us; the resume must run
  // inside the gesture's handler for the browser to allow it.
  for (const name of ["pointerdown", "touchstart", "keydown"]) {
    window.addEventListener(name, () => { touched = true; wake(); }, { capture: true, passive: true });
  }
  document.addEventListener("visibilitychange", () => (shown() ? wake() : sleep()));

  return {
    // Read-only, for the browser tests: "none" before the game opens its sound, then the
    // context's state.
    audioState: () => (context() ? context().state : "none"),
    // The loudest sample of the sound going out right now (0 is silence). The first call taps an
    // analyser on SDL's output; nothing listens otherwise.
    audioPeak() {
      const audio = context();
      const output = sdl() && sdl().audio && sdl().audio.scriptProcessorNode;
      if (!audio || !output) return 0;
      if (!analyser || analyser.context !== audio) {
        analyser = audio.createAnalyser();
        analyser.fftSize = 2048;
        samples = new Float32Array(analyser.fftSize);
        output.connect(analyser);
      }
      analyser.getFloatTimeDomainData(samples);
      let peak = 0;
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
      return peak;
    },
  };
})();
