// The page's links to its files, as data URLs of the bytes the module's own
// writers made (the same PNG and WAV writers as the native files).
const $ = (id) => document.getElementById(id);

function dataUrl(bytes, type) {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(new Blob([bytes], { type }));
  });
}

export async function offerPicture(png, frame) {
  const link = $("save-picture");
  link.href = await dataUrl(png, "image/png");
  link.dataset.frame = String(frame);
}

export async function offerSound(wav) {
  const link = $("save-sound");
  link.href = await dataUrl(wav, "audio/wav");
  link.hidden = false;
}
