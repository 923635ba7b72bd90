dynamic intrinsic class MovieClipLoader
{
	var checkPolicyFile:Boolean;
	function MovieClipLoader();
	function addListener(listener:Object):Boolean;
	function getProgress(target:Object):Object;
	function loadClip(url:String, target:Object):Boolean;
	function removeListener(listener:Object):Boolean;
	function unloadClip(target:Object):Boolean;
	function onLoadComplete(target:MovieClip, httpStatus:Number):Void;
	function onLoadError(target:MovieClip, errorCode:String, httpStatus:Number):Void;
	function onLoadInit(target:MovieClip):Void;
	function onLoadProgress(target:MovieClip, loadedBytes:Number, totalBytes:Number):Void;
	function onLoadStart(target:MovieClip):Void;
}
