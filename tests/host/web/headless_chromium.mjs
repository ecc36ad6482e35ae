// The machine's Chromium (Debian's /usr/bin/chromium) headless, muted and
// without a GPU, as every browser test and measurement here starts it.
export function launchChromium(puppeteer, extraArgs = []) {
  const args = ["--headless=new", "--mute-audio", "--no-first-run", "--disable-gpu", ...extraArgs];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", args, timeout: 30000 });
}
